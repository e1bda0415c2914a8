/*
 * Pins down how a document's name is cut for display, completed with an extension, put into a
 * title and shortened. Tables pair an input with its expected result, and Windows and POSIX paths
 * go through the same functions.
 */
#include "core/DocumentNames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using velmora::core::ajouteEventuellementExtension;
using velmora::core::cutToNomFichier;
using velmora::core::nom;
using velmora::core::titleFor;

using Pair = std::pair<std::string, std::string>;

TEST(DocumentNames, DisplayNameIsThePartAfterTheLastSeparator)
{
    // Either separator counts, whichever comes last, so a path that ends in one has an empty
    // display name.
    const Pair cases[] = {
        // Windows form
        {"C:\\Docs\\lettre.txt", "lettre.txt"},
        {"lettre.txt", "lettre.txt"},
        {"C:\\Docs\\", ""},
        {"\\\\server\\share\\a\\b.txt", "b.txt"},
        // a drive colon does not separate
        {"C:lettre.txt", "C:lettre.txt"},
        // POSIX paths, and both separators mixed
        {"/home/anne/lettre.txt", "lettre.txt"},
        {"/home/anne/", ""},
        {"/home/a\\b/c.txt", "c.txt"},
        {"/home/a/b\\c.txt", "c.txt"},
        {"Sans titre.txt", "Sans titre.txt"},
        {"", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(nom(name), expected) << name;
}

TEST(DocumentNames, ExtensionIsAddedOnlyWhenMissing)
{
    // The results fit a search from the end that stops at the first dot, separator or colon:
    // "C:\Docs.old\lettre" meets the backslash before the dot and gains ".txt", while "a:b.c"
    // meets its dot first and stays.
    const Pair cases[] = {
        {"C:\\Docs\\lettre", "C:\\Docs\\lettre.txt"},
        {"C:\\Docs.old\\lettre", "C:\\Docs.old\\lettre.txt"}, // a dot in a folder does not count
        {"/home/a.b/lettre", "/home/a.b/lettre.txt"},
        {"lettre.md", "lettre.md"},                           // any extension will do
        {"notes.", "notes."},                                 // so does a trailing lone dot
        {"archive.tar.gz", "archive.tar.gz"},
        {"/home/anne/.profile", "/home/anne/.profile"},
        {"C:lettre", "C:lettre.txt"},                         // the colon ends the search
        {"a:b.c", "a:b.c"},
        {"lettre", "lettre.txt"},
        {"", ".txt"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(ajouteEventuellementExtension(name, ".txt"), expected) << name;
}

TEST(DocumentNames, TitleAndNameLength)
{
    EXPECT_EQ(titleFor(nom("C:\\Docs\\lettre.txt")), "lettre.txt - Scribane");
    // An empty name still gets the separator and the program's name.
    EXPECT_EQ(titleFor(nom("C:\\Docs\\")), " - Scribane");

    const std::string path300(300, 'p');
    // 300 characters lose 45; a name within the limit comes back unchanged.
    EXPECT_EQ(cutToNomFichier(path300), std::string(255, 'p'));
    EXPECT_EQ(cutToNomFichier("short"), "short");
}

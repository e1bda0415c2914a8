#pragma once

#include "platform/base/MessageForm.h"
#include "platform/io/FileErrors.h"
#include "platform/model/ComponentError.h"
#include "platform/model/TIcon.h"

#include <string>
#include <string_view>

namespace velmora::stream {

using platform::MessageForm;

// The messages a read of a component stream fails with, each written once:
// the reader raises them from here, and whoever checks a refusal (the fuzz
// targets) asks this table. The component model's own failures that a read
// passes on (a name, an icon) keep their forms where they are raised.
namespace messages {
inline constexpr MessageForm invalidStreamFormat = MessageForm::fixed("Invalid stream format");
// The source ended, or a long length was negative or ran past the data.
inline constexpr MessageForm streamReadError = platform::StreamReadError::form;
inline constexpr MessageForm invalidPropertyValue = MessageForm::fixed("Invalid property value");
inline constexpr MessageForm invalidPropertyPath = MessageForm::fixed("Invalid property path");
inline constexpr MessageForm propertyReadOnly = MessageForm::fixed("Property is read-only");
inline constexpr MessageForm propertyDoesNotExist = MessageForm::around("Property ", " does not exist");
inline constexpr MessageForm classNotFound = MessageForm::around("Class ", " not found");
inline constexpr MessageForm ancestorNotFound = MessageForm::around("Ancestor for '", "' not found");
// A control or a menu entry whose record sits inside one that cannot hold it
// (a timer, a menu entry for a control): the part is "<component> inside
// <parent>", each named by its class when it has no name.
inline constexpr MessageForm cannotPlace = MessageForm::around("Cannot place ", "");
} // namespace messages

// A failure while a property's value is read, as finally reported: "Error
// reading " + the component's name (its class name when it has none) + "."
// + the property's whole name + ": " + the failure's own message.
std::string errorReading(std::string_view component, std::string_view property, std::string_view reason);

// Every message of a read, and where it can come: as the reason inside
// errorReading, on its own, or both.
struct ReadMessage {
    MessageForm form;
    bool wrapped;
    bool bare;
};

inline constexpr ReadMessage readMessages[]{
    {messages::invalidStreamFormat, false, true},
    {messages::streamReadError, true, true},
    // Bare too: a record prefix announcing a child position that is no
    // integer fails outside any property.
    {messages::invalidPropertyValue, true, true},
    {messages::invalidPropertyPath, true, false},
    {messages::propertyReadOnly, true, false},
    {messages::propertyDoesNotExist, true, false},
    {platform::InvalidImageError::form, true, false},
    // Wrapped too: a "Name" entry renames the component through its property.
    {platform::ComponentError::invalidName, true, true},
    {platform::ComponentError::nameTaken, true, true},
    {messages::classNotFound, false, true},
    {messages::ancestorNotFound, false, true},
    {messages::cannotPlace, false, true},
};

// True when `message` is one a read fails with, bare or wrapped.
bool isReadMessage(std::string_view message);

} // namespace velmora::stream

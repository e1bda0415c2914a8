#pragma once

class QPrinter;

namespace velmora::platform {

// The program's current printer: the printer and paper last chosen with OK
// in the print or page-setup dialog. Each dialog starts its own printer
// object from these settings and makes its choice current after OK.
class PrinterSettings {
public:
    static void applyTo(QPrinter& printer);
    static void takeFrom(const QPrinter& printer);
};

} // namespace velmora::platform

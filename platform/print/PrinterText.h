#pragma once
// The printer text device: a text file bound to the printer object, whose written lines become
// text on the printer's pages by the rules of PrintLayout.

#include <memory>
#include <string>

namespace plat {

class PrintLayout;

class PrinterTextFile {
public:
    PrinterTextFile();
    ~PrinterTextFile();

    enum class State { Unbound, Bound, Open, Closed };
    State state() const { return state_; }

private:
    friend void AssignPrn(PrinterTextFile&);
    friend void Rewrite(PrinterTextFile&);
    friend void Writeln(PrinterTextFile&, const std::string&);
    friend void CloseFile(PrinterTextFile&);
    struct Paper;

    State state_ = State::Unbound;
    std::unique_ptr<Paper> paper_;
    std::unique_ptr<PrintLayout> layout_;
};

// Binds the file to the printer object, making that object if it does not exist yet.
void AssignPrn(PrinterTextFile& file);
// Opens it for output: starts a job on the selected printer and its page 1 at the top-left
// corner of the printable area. A failure leaves the file bound, not open.
void Rewrite(PrinterTextFile& file);
// The row's characters, a carriage return and a line feed.
void Writeln(PrinterTextFile& file, const std::string& row);
// Prints what is buffered and ends the job. A file that never opened has no job to end, and
// closing it does nothing.
void CloseFile(PrinterTextFile& file);

} // namespace plat

#pragma once
// The program's modal message box: a text, a kind and a button set in, the closing button out.

#include <optional>
#include <string>

namespace plat {

enum class MsgKind { Warning, Information, Confirmation };
enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No, Cancel };

// Shows a new modal dialog centred on the screen and waits for it to close. text is
// Windows-1252; line feeds break lines and "&" is an accelerator prefix.
MsgResult MessageDlg(const std::string& text, MsgKind kind, MsgButtons buttons);

// Test aid: the next MessageDlg call shows nothing and returns this answer; consumed once.
void setNextMessageAnswer(MsgResult answer);
// Test aid: the text, kind and buttons of the last MessageDlg call.
struct MessageRecord {
    std::string text;
    MsgKind kind{};
    MsgButtons buttons{};
};
std::optional<MessageRecord> lastMessage();

} // namespace plat

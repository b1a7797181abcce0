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

// The text, kind and buttons of a MessageDlg call.
struct MessageRecord {
    std::string text;
    MsgKind kind{};
    MsgButtons buttons{};
};

// The test seam of MessageDlg, in the style of every modal service of the platform:
// setNextAnswer makes the next call show nothing and return answer (consumed once);
// dropNextAnswer discards one not taken and says whether there was one; last() is the last call.
class MessageDialog {
public:
    static void setNextAnswer(MsgResult answer);
    static bool dropNextAnswer();
    static std::optional<MessageRecord> last();
};

} // namespace plat

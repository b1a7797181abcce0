#pragma once
// The texts of the program's message boxes and of its About and Help boxes, in Windows-1252.

#include "engine/Suggestions.h"

#include <string>
#include <vector>

namespace velmo {

// "Tietoja ohjelmasta": six lines, 281 bytes.
extern const std::string AboutText;
// "Ohje": twenty-five lines, 903 bytes.
extern const std::string HelpText;

// Adding an entry that the list already holds (ends with a space).
extern const std::string MsgRepeatedRow;
// Adding while the entry field is empty.
extern const std::string MsgEmptyEntry;
// Removing while no row is selected.
extern const std::string MsgNoSelection;
// Printing an empty list; two lines.
extern const std::string MsgEmptyPrintList;

// The suggestions window's column titles.
extern const std::string SuggestionRuleTitle, SuggestionResultTitle, SuggestionWordsTitle;
// The suggestions window's bar: each control's caption (& before its letter) and hint; the
// orders' names in the order of PartnerOrder.
extern const std::string PartnerPrefixCaption, PartnerPrefixHint;
extern const std::string PartnerOrderCaption, PartnerOrderHint;
extern const std::vector<std::string> PartnerOrderNames;
extern const std::string CleanPartnersCaption, CleanPartnersHint;
extern const std::string BaseFormPartnersCaption, BaseFormPartnersHint;
extern const std::string NoNamePartnersCaption, NoNamePartnersHint;
// How many partners the rows show, of how many found.
std::string PartnerCountText(std::size_t shown, std::size_t found);
// A suggestion's row: the rule's name ("Tarkka", "Tarkka (reunasanat)") and what it does in one
// line.
std::string SuggestionName(const Suggestion& suggestion);
std::string SuggestionAbout(const Suggestion& suggestion);

// The question asked before a row is removed.
std::string RemoveQuestion(const std::string& row);

} // namespace velmo

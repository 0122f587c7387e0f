/*
 * Checks the mapping from API error codes to their names in three ways. Spot checks compare codes
 * at the group edges with their exact names, codes beside and far from the groups must give the
 * placeholder, and a sweep counts the distinct names. The sweep notices a name lost in the middle
 * of a group, which the spot checks alone would miss.
 */
#include "Core/ApiErrorName.hpp"

#include "APIdefs_Errors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct NamedCode {
    GSErrCode code;
    const char* name;
};

TEST(ApiErrorName, NamesTheFirstAndLastCodeOfEveryGroup) {
    // The codes lie above 0x7FFFFFFF, hence the casts to the signed error type; brace
    // initialisation would refuse the narrowing.
    const NamedCode cases[] = {
        {static_cast<GSErrCode>(0x81060001), "APIERR_GENERAL"},
        {static_cast<GSErrCode>(0x81060003), "APIERR_CANCEL"},
        {static_cast<GSErrCode>(0x81060065), "APIERR_BADID"},
        {static_cast<GSErrCode>(0x81060072), "APIERR_IRREGULARPOLY"},
        {static_cast<GSErrCode>(0x810600C9), "APIERR_NO3D"},
        {static_cast<GSErrCode>(0x810600CE), "APIERR_NOSEL"},
        {static_cast<GSErrCode>(0x810600D3), "APIERR_NOTEAMWORKPROJECT"},
        {static_cast<GSErrCode>(0x810600DC), "APIERR_NOUSERDATA"},
        {static_cast<GSErrCode>(0x810600E4), "APIERR_NAMEALREADYUSED"},
        {static_cast<GSErrCode>(0x8106012D), "APIERR_ATTREXIST"},
        {static_cast<GSErrCode>(0x81060135), "APIERR_BADCLASSIFICATIONFORELEM"},
        {static_cast<GSErrCode>(0x81060191), "APIERR_MODULNOTINSTALLED"},
        {static_cast<GSErrCode>(0x81060195), "APIERR_NOMODULEDATA"},
        {static_cast<GSErrCode>(0x810601F5), "APIERR_PAROVERLAP"},
        {static_cast<GSErrCode>(0x810601F8), "APIERR_PARIMPLICIT"},
        {static_cast<GSErrCode>(0x810601FE), "APIERR_RUNOVERLAP"},
        {static_cast<GSErrCode>(0x81060202), "APIERR_RUNPROTECTED"},
        {static_cast<GSErrCode>(0x81060208), "APIERR_EOLOVERLAP"},
        {static_cast<GSErrCode>(0x81060212), "APIERR_TABOVERLAP"},
        {static_cast<GSErrCode>(0x81060385), "APIERR_NOTINIT"},
        {static_cast<GSErrCode>(0x8106038D), "APIERR_NEEDSUNDOSCOPE"},
        {static_cast<GSErrCode>(0x810603E9), "APIERR_MISSINGCODE"},
        {static_cast<GSErrCode>(0x810603EA), "APIERR_MISSINGDEF"},
    };
    // Prints the failing code in hexadecimal, the form used in the table.
    for (const NamedCode& c : cases)
        EXPECT_STREQ(ApiErrorName(c.code), c.name) << std::hex << c.code;
}

// Several codes sit right beside a known one: 0x81060004 follows APIERR_CANCEL, 0x81060064
// precedes APIERR_BADID and 0x810603EB follows APIERR_MISSINGDEF. Zero has no name either.
TEST(ApiErrorName, AnswersUnknownCodesWithQuestionMarks) {
    const GSErrCode unknown[] = {0,
                                 -1,
                                 static_cast<GSErrCode>(0x81060004),
                                 static_cast<GSErrCode>(0x81060064),
                                 static_cast<GSErrCode>(0x810603EB),
                                 static_cast<GSErrCode>(0x81000101),
                                 1};
    for (GSErrCode code : unknown)
        EXPECT_STREQ(ApiErrorName(code), "???") << std::hex << code;
}

TEST(ApiErrorName, HasSeventyThreeDistinctNames) {
    std::set<std::string> names;
    // Walks 0x400 = 1024 codes, past the last known one, 0x810603EA. The set keeps a repeated name
    // once, so two codes sharing a name would lower the count.
    for (UInt32 code = 0x81060000; code < 0x81060400; ++code) {
        std::string name = ApiErrorName(static_cast<GSErrCode>(code));
        if (name != "???")
            names.insert(name);
    }
    EXPECT_EQ(names.size(), 73u);
}

} // namespace

// The string table that translates what screens show: a text given in the source language is
// looked up and replaced by its translation from "common/strings.xml".
#pragma once

#include "vrxSingleton.h"
#include "vrxTypes.h"

#include <map>

namespace vrx
{
    class iStringManager : public cSingleton<iStringManager>
    {
    public:
        ~iStringManager() override = default;
        // The translation of exactly this text, or the very object passed in when there is none, so
        // a caller can assign the result straight back to its text.
        virtual const UTFString& getString(const UTFString& text) = 0;
    };

    class cStringManager : public iStringManager
    {
    public:
        cStringManager();
        ~cStringManager() override;

        // Reads "common/strings.xml": each child of the root holds a "text" and a "translation".
        void load();
        void shutdown() {}

        const UTFString& getString(const UTFString& text) override;

    private:
        std::map<UTFString, UTFString> m_strings;
    };
}

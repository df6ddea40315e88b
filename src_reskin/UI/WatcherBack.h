// The background of the level interface and of the map: a fading back whose pictures, texts and
// effects are registered with the window-mode watcher as they are made.
#pragma once

#include "ui/views/uiAlphaBack.h"

class cWatcherBack : public vrx::cAlphaBack
{
public:
    explicit cWatcherBack(vrx::cView* parent) : vrx::cAlphaBack(parent) {}
    ~cWatcherBack() override = default;

    void loadBack(vrx::iXml* xml_doc) override;
};

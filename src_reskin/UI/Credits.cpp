/*
 * Builds the credits screen from its layout, one text line per child of "Texts", and binds Escape
 * on the UI input manager. Return and Escape both lead to the static close, which works on the
 * singleton: it unbinds Escape, discards the screen and then calls the close callback. A close
 * that finds the screen already discarding returns at once. The destructor unbinds Escape again
 * and has the app delegate forget the screen.
 */
#include "Credits.h"
#include "AppDelegate.h"
#include "LayoutFile.h"
#include "ui/input/uiInputManager.h"
#include "ui/views/uiTextAnimButton.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxXml.h"

const vrx::String cCredits::LAYOUT_FILE = "UI/Credits.xml";

cCredits::cCredits() : vrx::cBack(nullptr)
{
    VRX_TRY
    m_return_button = new vrx::cTextAnimButton(this);
    m_version_text = new vrx::cTextLine(this);
    vrx::XmlResourcePtr file;
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, file))
        loadXML(root);
    // onOk ignores its sender and reaches the screen through the singleton in close.
    m_return_button->setOnClick(&cCredits::onOk);
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        input->bindKeyPress(this, &cCredits::onEscapeKey);
    VRX_CATCH("cCredits::cCredits()")
}

cCredits::~cCredits()
{
    VRX_TRY
    unbindEscape();
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
    VRX_CATCH("cCredits::~cCredits()")
}

void cCredits::unbindEscape()
{
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        input->unbindKeyPress(this, &cCredits::onEscapeKey);
}

void cCredits::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cBack::loadXML(xml_doc);
    loadLayoutChildren(xml_doc, {{"ReturnButton", m_return_button}, {"Version", m_version_text}});
    m_version_text->setText(vrx::cAppDelegate::getVersionText());
    vrx::iXml* texts = nullptr;
    if (!xml_doc->getChild("Texts", texts) || !texts)
        return;
    vrx::iXml* element = nullptr;
    // Runs until getChildAt fails; each child gives one line, whatever its element name.
    for (vrx::UInt i = 0; texts->getChildAt(i, element, nullptr); ++i)
    {
        vrx::cTextLine* line = new vrx::cTextLine(this);
        line->loadXML(element);
        // Among the back's own views, so that they go when the back is cleared.
        m_made.insert(line);
    }
    VRX_CATCH("void cCredits::loadXML(iXml *xml_doc)")
}

void cCredits::onOk(vrx::cView*)
{
    VRX_TRY
    close();
    VRX_CATCH("void cCredits::onOk(cView* _sender)")
}

vrx::Bool cCredits::onEscapeKey(vrx::cView* v, const OIS::KeyEvent& evt)
{
    VRX_TRY
    // Under the exit question the screen is disabled: Escape is that question's.
    if (evt.key != OIS::KC_ESCAPE || !v || !v->isEnabled() || !v->isVisible())
        return false;
    close();
    return true;
    VRX_CATCH("Bool cCredits::onEscapeKey(cView* v, const OIS::KeyEvent& evt)")
}

void cCredits::close()
{
    VRX_TRY
    cCredits* credits = getSingletonPtr();
    // Once discarding has begun, a second Return or Escape does nothing, so the callback runs once
    // per discard.
    if (!credits || credits->getFadeState() == vrx::FS_DISCARDING)
        return;
    credits->unbindEscape();
    credits->discardTransparently();
    if (credits->m_close_callback)
        credits->m_close_callback(credits);
    VRX_CATCH("void cCredits::close()")
}

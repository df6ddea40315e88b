/*
 * Reads constants from a single XML document into a property table and answers typed lookups. load
 * fetches the document through cXmlManager and fills m_table. Each getProperty overload wraps its
 * strings as UTFString and calls one template. That template reads the table with UTF-8 keys and
 * passes any exception on, labelled with a signature text for the typed read.
 */
#include "vrxConstants.h"
#include "vrxCallStack.h"
#include "vrxXml.h"
#include "vrxXmlManager.h"

namespace vrx
{
    namespace
    {
        // This signature text is shared by the Vector2, Float, UInt, Int and Bool reads. The
        // Color, UTFString, String and Vector3 reads each pass a text naming their own type.
        const char* const kGetSignature =
            "Bool cConstants::getPropertyT(const UTFString &_section, const UTFString &_name, _PropType &_res)";
    }

    // The wrapper covers the singleton base too, whose refusal of a second store is the one failure.
    cConstants::cConstants()
    try : iConstants()
    {
    }
    catch (...)
    {
        rethrowWithSignature("cConstants::cConstants()");
    }

    cConstants::~cConstants() = default;

    void cConstants::load(const String& fileName)
    {
        VRX_TRY
        m_file_name = fileName;
        XmlResourcePtr document = cXmlManager::loadDocument(fileName);
        // The table is filled from the parsed document's root held by the loaded resource.
        m_table.read(*document->getXml());
        VRX_CATCH("void cConstants::load(const String &_filename)")
    }

    template <class T>
    Bool cConstants::getPropertyT(const UTFString& section, const UTFString& name, T& value, const char* signature)
    {
        VRX_TRY
        return m_table.get(section.asUTF8(), name.asUTF8(), value);
        VRX_CATCH(signature)
    }

    Bool cConstants::getProperty(const String& s, const String& n, Color& v)
    {
        // Each overload converts its String arguments to UTFString, and the template turns them
        // back into UTF-8 for the table.
        return getPropertyT(UTFString(s), UTFString(n), v,
                            "Bool cConstants::getPropertyT(const UTFString &_section, const UTFString &_name, Color &_res)");
    }
    Bool cConstants::getProperty(const String& s, const String& n, UTFString& v)
    {
        return getPropertyT(UTFString(s), UTFString(n), v,
                            "Bool cConstants::getPropertyT(const UTFString &_section, const UTFString &_name, UTFString &_res)");
    }
    Bool cConstants::getProperty(const String& s, const String& n, String& v)
    {
        return getPropertyT(UTFString(s), UTFString(n), v,
                            "Bool cConstants::getPropertyT(const UTFString &_section, const UTFString &_name, String &_res)");
    }
    Bool cConstants::getProperty(const String& s, const String& n, Vector3& v)
    {
        return getPropertyT(UTFString(s), UTFString(n), v,
                            "Bool cConstants::getPropertyT(const UTFString &_section, const UTFString &_name, Vector3 &_res)");
    }
    Bool cConstants::getProperty(const String& s, const String& n, Vector2& v)
    {
        return getPropertyT(UTFString(s), UTFString(n), v, kGetSignature);
    }
    Bool cConstants::getProperty(const String& s, const String& n, Float& v)
    {
        return getPropertyT(UTFString(s), UTFString(n), v, kGetSignature);
    }
    Bool cConstants::getProperty(const String& s, const String& n, UInt& v)
    {
        return getPropertyT(UTFString(s), UTFString(n), v, kGetSignature);
    }
    Bool cConstants::getProperty(const String& s, const String& n, Int& v)
    {
        return getPropertyT(UTFString(s), UTFString(n), v, kGetSignature);
    }
    Bool cConstants::getProperty(const String& s, const String& n, Bool& v)
    {
        return getPropertyT(UTFString(s), UTFString(n), v, kGetSignature);
    }
}

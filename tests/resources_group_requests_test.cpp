// Resource groups of the resource manager: declarations, group files and listeners, and background
// group requests, which are carried out inside the posting call and answered on the main thread.
#include "vrxMask.h"
#include "vrxResourceLocations.h"
#include "vrxResourceManager.h"
#include "vrxXmlManager.h"

#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace vrx
{
    namespace
    {
        namespace fs = std::filesystem;

        // Writes down what it hears, and on which thread.
        class cRecordingListener : public cResourceGroupListener, public Ogre::Resource::Listener
        {
        public:
            // Each callback writes one line with the group and any count, so tests can compare
            // whole sequences.
            void groupLoadStarted(const String& group, UInt count) override { note("load started " + group + " " + std::to_string(count)); }
            void resourceLoaded() override { note("resource loaded"); }
            void groupLoadEnded(const String& group) override { note("load ended " + group); }
            void groupUnloadStarted(const String& group, UInt count) override { note("unload started " + group + " " + std::to_string(count)); }
            void resourceUnloaded() override { note("resource unloaded"); }
            void groupUnloadEnded(const String& group) override { note("unload ended " + group); }
            void loadingComplete(Ogre::Resource* resource) override { note("complete " + resource->getName()); }

            std::vector<String> heard;
            // Set once any callback runs on a thread other than the one recorded in
            // SetUpTestSuite, and never cleared.
            Bool offMainThread = false;

        private:
            void note(const String& what)
            {
                heard.push_back(what);
                offMainThread = offMainThread || std::this_thread::get_id() != s_mainThread;
            }

        public:
            // Recorded by SetUpTestSuite on the thread that runs the tests.
            static inline std::thread::id s_mainThread;
        };

        class ResourceGroups : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite()
            {
                cRecordingListener::s_mainThread = std::this_thread::get_id();
                s_folder = fs::temp_directory_path() / ("vrx_groups_" + std::to_string(::getpid()));
                fs::remove_all(s_folder);
                fs::create_directories(s_folder);
                // Each file holds "MASK", a width of 1 and a height of 1 as little-endian 16-bit
                // numbers, and one byte 0x80 whose top bit sets pixel (0, 0).
                for (const char* name : {"a_mask", "b_mask", "c_mask"})
                    std::ofstream(s_folder / name, std::ios::binary) << "MASK" << '\x01' << '\0' << '\x01' << '\0' << '\x80';
                // The texture entry sits between the two masks, and
                // AGroupFileDeclaresUntilAnUnknownTypeWord depends on that order.
                std::ofstream(s_folder / "groups.xml") << "<Groups><Group name='Menu'>"
                                                         "<Resource path='a_mask' type='Mask'/>"
                                                         "<Resource path='back.png' type='texture'/>"
                                                         "<Resource path='b_mask' type='Mask'/>"
                                                         "</Group></Groups>";
                // The Ogre root comes before the XML and resource managers; TearDownTestSuite
                // deletes them in the reverse order.
                s_root = new Ogre::Root("", "", (s_folder / "ogre.log").string());
                s_xml = new cXmlManager();
                s_manager = new cResourceManager();
                s_manager->initialize();
                // Masks are looked up by name in the game data group, which now includes this
                // folder.
                addResourceLocationsLastWins({{s_folder.string(), "FileSystem"}}, kGameDataGroup);
            }

            static void TearDownTestSuite()
            {
                s_manager->shutdown();
                delete s_manager;
                delete s_xml;
                delete s_root;
                fs::remove_all(s_folder);
            }

            void TearDown() override
            {
                for (const String& group : m_groups)
                {
                    // Every group the test listened to is unloaded and its listener dropped.
                    s_manager->unloadGroupIfLoaded(group);
                    s_manager->unregisterListener(group);
                }
                // Removing all masks means a mask loaded by one test is not found, already loaded,
                // by the next.
                Ogre::ResourceGroupManager::getSingleton()._getResourceManager("Mask")->removeAll();
            }

            // A group of its own for each test, since declarations are never removed.
            cRecordingListener& listenTo(const String& group)
            {
                m_groups.push_back(group);
                // One listener serves the fixture; it is registered for each group the test names
                // and unregistered in TearDown.
                s_manager->registerListener(group, &m_listener);
                return m_listener;
            }

            // In these tests kind 0 loads, kind 1 unloads, and any other kind is ignored.
            static cResourceManager::sResourceRequest request(Int kind, const String& group,
                                                              std::map<String, eResourceType> resources)
            {
                cResourceManager::sResourceRequest r;
                r.kind = kind;
                r.group = group;
                // A std::map keeps its resources sorted by name, so a request handles them in name
                // order whatever order they are written in.
                r.resources = std::move(resources);
                return r;
            }

            static MaskPtr mask(const String& name)
            {
                // Returns a null pointer when no mask of that name exists yet, which the z_mask
                // check depends on.
                return Ogre::static_pointer_cast<cMask>(
                    Ogre::ResourceGroupManager::getSingleton()._getResourceManager("Mask")->getResourceByName(name, kGameDataGroup));
            }

            static inline fs::path s_folder;
            static inline Ogre::Root* s_root = nullptr;
            static inline cXmlManager* s_xml = nullptr;
            static inline cResourceManager* s_manager = nullptr;
            cRecordingListener m_listener;
            std::vector<String> m_groups;
        };

        TEST_F(ResourceGroups, AGroupLoadsInsideThePostingCallAndItsResourcesAreAnnouncedNextFrame)
        {
            cRecordingListener& listener = listenTo("Menu1");
            // The count of 2 in "load started Menu1 2" comes from these two declarations.
            s_manager->declareResources({{"b_mask", RT_MASK}, {"a_mask", RT_MASK}}, "Menu1");
            s_manager->loadResourceGroup("Menu1");
            // The resources exist before the request so that their own listener hears it complete.
            Ogre::ResourceManager& masks = *Ogre::ResourceGroupManager::getSingleton()._getResourceManager("Mask");
            // Only a_mask gets the listener, so only "complete a_mask" is heard.
            masks.createResource("a_mask", kGameDataGroup)->addListener(&listener);

            // Every line up to "load ended" is heard before postRequest returns.
            s_manager->postRequest(request(0, "Menu1", {{"a_mask", RT_MASK}, {"b_mask", RT_MASK}}));
            ASSERT_TRUE(mask("a_mask") && mask("b_mask"));
            EXPECT_TRUE(mask("a_mask")->isLoaded());
            EXPECT_TRUE(mask("b_mask")->isLoaded());
            EXPECT_TRUE(mask("b_mask")->isSet(0, 0));
            EXPECT_EQ((std::vector<String>{"load started Menu1 2", "complete a_mask", "load ended Menu1"}), listener.heard);

            // "resource loaded" lines arrive only through update, and here on the main thread.
            s_manager->update(0.1f);
            s_manager->update(0.1f);
            EXPECT_EQ((std::vector<String>{"load started Menu1 2", "complete a_mask", "load ended Menu1", "resource loaded",
                                           "resource loaded"}),
                      listener.heard);
            EXPECT_FALSE(listener.offMainThread);
            // Detached before the fixture's listener goes away.
            mask("a_mask")->removeListener(&listener);
        }

        TEST_F(ResourceGroups, AMissingResourceEndsTheRequestButTheGroupIsStillTold)
        {
            cRecordingListener& listener = listenTo("Menu2");
            s_manager->loadResourceGroup("Menu2");
            // Map order puts missing_mask before z_mask, so the request stops at the missing one:
            // a_mask, which comes first, loads, and z_mask is never created.
            s_manager->postRequest(request(0, "Menu2", {{"a_mask", RT_MASK}, {"missing_mask", RT_MASK}, {"z_mask", RT_MASK}}));
            EXPECT_TRUE(mask("a_mask")->isLoaded());
            EXPECT_FALSE(mask("z_mask"));
            s_manager->update(0.1f);
            // Menu2 declared nothing, hence the count of 0; the group is still told that loading
            // ended, and a_mask's load is announced.
            EXPECT_EQ((std::vector<String>{"load started Menu2 0", "load ended Menu2", "resource loaded"}), listener.heard);
        }

        TEST_F(ResourceGroups, AnUnloadRequestUnloadsAndAnUnknownKindDoesNothing)
        {
            cRecordingListener& listener = listenTo("Menu3");
            // This first load brings c_mask in; the lines it caused are cleared, so only what
            // follows is counted.
            s_manager->postRequest(request(0, "Menu3", {{"c_mask", RT_MASK}}));
            s_manager->update(0.1f);
            listener.heard.clear();

            // Kind 7 is neither load nor unload: nothing is heard and the mask stays loaded.
            s_manager->postRequest(request(7, "Menu3", {{"c_mask", RT_MASK}}));
            s_manager->update(0.1f);
            EXPECT_TRUE(listener.heard.empty());
            EXPECT_TRUE(mask("c_mask")->isLoaded());

            s_manager->unloadResourceGroup("Menu3");
            // Kind 1 unloads c_mask inside the posting call; the group lines carry a count of 0
            // because Menu3 declares nothing.
            s_manager->postRequest(request(1, "Menu3", {{"c_mask", RT_MASK}}));
            EXPECT_FALSE(mask("c_mask")->isLoaded());
            s_manager->update(0.1f);
            EXPECT_EQ((std::vector<String>{"unload started Menu3 0", "unload ended Menu3", "resource unloaded"}), listener.heard);
        }

        TEST_F(ResourceGroups, DeclarationsAndListenersRefuseWhatTheGroupCannotTake)
        {
            listenTo("Menu4");
            // Turns a call into the description of the Ogre exception it throws, or "no refusal"
            // when it throws nothing.
            const auto refusal = [](const std::function<void()>& call) -> String {
                try
                {
                    call();
                }
                catch (const Ogre::Exception& e)
                {
                    return e.getDescription();
                }
                return "no refusal";
            };
            s_manager->declareResource("x.png", RT_TEXTURE, "Menu4");
            // The same name in another group is accepted, because duplicates are checked per
            // group.
            s_manager->declareResource("x.png", RT_TEXTURE, "Other4");
            // The type differs, but the name is already taken in Menu4.
            EXPECT_EQ("Resource 'x.png' already exist in group 'Menu4'",
                      refusal([] { s_manager->declareResource("x.png", RT_MASK, "Menu4"); }));

            s_manager->unloadGroupIfLoaded("Menu4"); // never loaded: nothing to tell
            EXPECT_EQ(std::vector<String>{}, m_listener.heard);
            s_manager->loadResourceGroup("Menu4");
            // A loaded group refuses new declarations.
            EXPECT_EQ("You are trying to declare resources in loaded resource group Menu4",
                      refusal([] { s_manager->declareResource("y.png", RT_TEXTURE, "Menu4"); }));
            s_manager->unloadGroupIfLoaded("Menu4");
            EXPECT_EQ("no refusal", refusal([] { s_manager->declareResource("y.png", RT_TEXTURE, "Menu4"); }));
            // Both counts are 1: y.png was refused while the group was loaded and was declared
            // only after the unload, so each time x.png was the only resource.
            EXPECT_EQ((std::vector<String>{"load started Menu4 1", "unload started Menu4 1"}), m_listener.heard);

            cRecordingListener other;
            // The message is matched exactly, down to the missing space after the group name.
            EXPECT_EQ("Listener for group Menu4already registered",
                      refusal([&other] { s_manager->registerListener("Menu4", &other); }));
            EXPECT_EQ("There are no registered listener", refusal([&other] { s_manager->unregisterListener(&other); }));
            // Other4 has a declaration but no listener.
            EXPECT_EQ("There are no registered listener for group Other4",
                      refusal([] { s_manager->unregisterListener("Other4"); }));
        }

        TEST_F(ResourceGroups, AGroupFileDeclaresUntilAnUnknownTypeWord)
        {
            listenTo("Menu");
            try
            {
                s_manager->loadResourceGroupFromXml("groups.xml");
                ADD_FAILURE() << "the type word texture is not known";
            }
            catch (const Ogre::ItemIdentityException& e)
            {
                // a_mask is declared before the texture entry throws, and b_mask after it never
                // is.
                EXPECT_EQ("Unknown resource type: texture", e.getDescription());
            }
            s_manager->loadResourceGroup("Menu");
            // The count of 1 is a_mask alone.
            EXPECT_EQ(std::vector<String>{"load started Menu 1"}, m_listener.heard);
        }
    }
}

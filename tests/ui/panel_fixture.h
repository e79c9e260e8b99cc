#pragma once
// The UI tests' fixture: a map loaded with a sample package, its panel open in the host's material editor
// (offscreen), the widgets found by the identifier of their input, the renders counted by run.
#include "map_fixture.h"

#include "inputs/iInputController.h"

#include <vorlane/framework/inputinstance.h>

#include <hostcore/Listener.h>
#include <hostqt/MaterialEditor.h>
#include <hostqt/WidgetDriver.h>

#include <QApplication>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PanelTest : public MapTest
{
protected:
    void TearDown() override
    {
        mEditor.reset(); // the panel goes before the scene lets the map go
        HostCore::TakeListenerText();
        MapTest::TearDown();
    }

    // A map with the sample loaded, its graph selected by label (the first without one), its renders done.
    VorlaneTexMap* LoadSample(const std::string& sample, const wchar_t* graph = nullptr)
    {
        mMap = NewMap();
        SetPackagePath(mMap, SamplePath(sample));
        if (graph) {
            mMap->GetVorlaneInput().GetSelection().mSelectedGraph = MSTR(graph);
            mMap->SelectedGraphChanged();
        }
        Settle();
        return mMap;
    }

    // The map's panel, opened in a shown editor window.
    HostQt::MaterialEditor& OpenPanel()
    {
        mEditor = std::make_unique<HostQt::MaterialEditor>();
        mEditor->show();
        QApplication::setActiveWindow(mEditor.get());
        EXPECT_TRUE(mEditor->Open(mMap));
        Settle();
        return *mEditor;
    }

    // The panel's widget bound to the input with that identifier, as W, or null.
    template <class W> W* Widget(const std::string& identifier) const
    {
        for (QWidget* widget : mEditor->findChildren<QWidget*>()) {
            auto* controller = dynamic_cast<iInputController*>(widget);
            if (controller && controller->GetInput() &&
                std::string(controller->GetInput()->getDesc().mIdentifier) == identifier)
                return dynamic_cast<W*>(widget);
        }
        return nullptr;
    }

    // The child control of a widget with that object name and class (the N-th when several share it).
    template <class C> static C* Control(QWidget* widget, const char* name, int n = 0)
    {
        for (C* control : widget->findChildren<C*>(name))
            if (n-- == 0)
                return control;
        return nullptr;
    }

    Quendra::InputInstanceBase* Input(const std::string& identifier) const
    {
        return mMap->GetInputByIdentifier(identifier);
    }
    template <class T> T& Value(const std::string& identifier) const
    {
        return dynamic_cast<Quendra::InputInstanceNumerical<T>&>(*Input(identifier)).mValue;
    }

    std::string Text(const std::string& identifier) const
    {
        const auto& text = dynamic_cast<Quendra::InputInstanceString&>(*Input(identifier)).getString();
        return std::string(text.data(), text.size());
    }

    // The renderer's runs so far: after a settled state, a change that asks for a render starts one.
    static std::uint32_t Runs()
    {
        Vorlane::VorlaneRenderer* renderer = Vorlane::VorlaneRenderer::FindInstance();
        return renderer ? renderer->GetLastRunId() : 0;
    }

    // How many renders a change causes, from a settled state: 0, 1, or 2 for more than one (a request made
    // while the first run renders starts a second run when the first is over). A request that finds nothing
    // changed (as Qt's spin boxes repeat their value on Return) starts a run with nothing to render, id 0.
    int RendersOf(const std::function<void()>& change)
    {
        Settle();
        const std::uint32_t before = Runs();
        change();
        const std::uint32_t during = Runs();
        Settle();
        const std::uint32_t after = Runs();
        return (during != before && during != 0 ? 1 : 0) + (after != during && after != 0 ? 1 : 0);
    }

    std::vector<std::wstring> Titles() const
    {
        std::vector<std::wstring> titles;
        for (int i = 0; i < mEditor->GetNumPanels(); ++i)
            titles.push_back(mEditor->GetPanelTitle(i).ToStdWString());
        return titles;
    }

    VorlaneTexMap* mMap = nullptr;
    std::unique_ptr<HostQt::MaterialEditor> mEditor;
};

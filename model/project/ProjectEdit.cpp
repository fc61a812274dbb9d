// The project's windows: load-profile management and georeferencing of the
// background map.

#include "model/project/ProjectObj.h"

#include "model/base/KPError.h"
#include "model/base/ModelUI.h"
#include "model/base/NumberText.h"
#include "model/probes/BHEObj.h"
#include "model/project/ProjectDialogs.h"
#include "model/run/RunProfile.h"

#include <algorithm>
#include <vector>

namespace {

// Empty names show as a placeholder, so the list has no blank rows; the stored name stays empty.
QString EntryText(const TLoadObj* Profile)
{
    return Profile->Name().isEmpty() ? QStringLiteral("unbenanntes Lastprofil") : Profile->Name();
}

// Twelve significant digits, so 3456789.123456 is shown as "3456789.12346".
QString GeneralText12(double X)
{
    return Format(QStringLiteral("%.12g"), {X});
}

}  // namespace

// The dialog's add and delete callbacks change FLoadProfils at once, so those changes remain even
// when the dialog is cancelled and false is returned; only the choice of current profile depends
// on ok.
bool TProject::EditLoadProfils()
{
    TLoadProfilsEditData d;
    for (int i = 0; i < FLoadProfils->Count(); ++i) d.Entries << EntryText(LoadProfil(i));
    d.Selected = FLoadProfils->IndexOf(FLoadProfile);
    const bool ok = ModelUI<TProjectDialogs>().EditLoadProfils(
        d, [this](TLoadProfilsEditData& Data) { NewLoadProfilClick(Data); },
        [this](TLoadProfilsEditData& Data) { DeleteLoadProfilClick(Data); });
    // Selected is checked against the list's count because deletions in the dialog may have
    // shortened the list.
    if (ok && d.Selected >= 0 && d.Selected < FLoadProfils->Count()) FLoadProfile = LoadProfil(d.Selected);
    // However the window was left, the project keeps a profile to compute with.
    if (FLoadProfils->Count() == 0) {
        auto profile = std::make_unique<TLoadObj>();
        profile->SetName(QStringLiteral("Neues Lastprofil"));
        FLoadProfils->Add(std::move(profile));
    }
    // Covers a current profile that was deleted in the dialog, or one that is not in the list.
    if (FLoadProfils->IndexOf(FLoadProfile) < 0) FLoadProfile = LoadProfil(0);
    BindModelsToProfiles();
    return ok;
}

// Appends a profile and selects the new last entry, so that Data.Entries stays index for index
// with FLoadProfils.
void TProject::NewLoadProfilClick(TLoadProfilsEditData& Data)
{
    auto profile = std::make_unique<TLoadObj>();
    profile->SetName(QStringLiteral("Neues Lastprofil"));
    FLoadProfils->Add(std::move(profile));
    Data.Entries << EntryText(LoadProfil(FLoadProfils->Count() - 1));
    Data.Selected = static_cast<int>(Data.Entries.size()) - 1;
}

void TProject::DeleteLoadProfilClick(TLoadProfilsEditData& Data)
{
    const int d = Data.Selected;
    if (d < 0 || d >= FLoadProfils->Count() || d >= Data.Entries.size()) return;
    DeleteLoadProfil(d);
    Data.Entries.removeAt(d);
    const int n = static_cast<int>(Data.Entries.size());
    // The selection moves to the entry that took the deleted one's place, or else to the last:
    // deleting index 2 of three leaves 1, and deleting the only entry leaves -1.
    Data.Selected = n == 0 ? -1 : (d < n ? d : n - 1);
}

void TProject::DeleteLoadProfil(int Index)
{
    if (Index < 0 || Index >= FLoadProfils->Count()) return;
    // Taken before Delete, because afterwards the deleted profile can no longer be compared.
    const bool wasCurrent = LoadProfil(Index) == FLoadProfile;
    FLoadProfils->Delete(Index);
    // Every model's probes: a probe may belong to any model of the project.
    for (int m = 0; m < FModels->Count(); ++m) {
        const TThermModel* model = FModels->ItemAs<TThermModel>(m);
        for (int i = 0; i < model->BHEs().Count(); ++i) {
            TBHE* bhe = model->BHE(i);
            // Probes keep pointing at the same profiles: deleting index 1 of three sets a probe on
            // 1 to -1 (none) and moves a probe on 2 to 1.
            if (bhe->LoadProfilIndex() == Index)
                bhe->SetLoadProfilIndex(-1);
            else if (bhe->LoadProfilIndex() > Index)
                bhe->SetLoadProfilIndex(bhe->LoadProfilIndex() - 1);
        }
    }
    // The current profile must never be a freed one: the one that took the
    // deleted profile's place (or the last) follows it.
    if (wasCurrent) {
        const int n = FLoadProfils->Count();
        FLoadProfile = n == 0 ? nullptr : LoadProfil(Index < n ? Index : n - 1);
    }
    BindModelsToProfiles();
}

bool TProject::GeoreferenceMap()
{
    TBackgroundPict& map = *MapImage;
    TGeoreferenceEditData d;
    const int width = map.Bitmap ? map.Bitmap->width() : 0;
    const int height = map.Bitmap ? map.Bitmap->height() : 0;
    d.ImageSize = Format(QStringLiteral("Die Bildgröße beträgt %d x %d Pixel"),
                         {std::int64_t(width), std::int64_t(height)});
    d.LLX = GeneralText12(map.X1());
    d.LLY = GeneralText12(map.Y1());
    d.URX = GeneralText12(map.X2());
    d.URY = GeneralText12(map.Y2());
    // The dialog gets its own copy of the bitmap to show.
    if (map.Bitmap) d.Image = map.Bitmap->copy();
    // On cancel the map keeps its extent unchanged.
    if (!ModelUI<TProjectDialogs>().GeoreferenceMap(d)) return false;
    // All four are converted and checked before the map takes any.
    const double x1 = StrToFloat(d.LLX);
    const double y1 = StrToFloat(d.LLY);
    const double x2 = StrToFloat(d.URX);
    const double y2 = StrToFloat(d.URY);
    map.SetExtent(x1, y1, x2, y2);
    return true;
}

void TProject::SelectProbesLoadProfile()
{
    if (!FModel) return;
    // One counter per profile; a probe whose index is -1 or out of range counts for none.
    std::vector<int> users(static_cast<size_t>(FLoadProfils->Count()), 0);
    for (int i = 0; i < FModel->BHEs().Count(); ++i) {
        const int p = FModel->BHE(i)->LoadProfilIndex();
        if (p >= 0 && p < FLoadProfils->Count()) ++users[static_cast<size_t>(p)];
    }
    // max_element returns the first largest, so a tie between profiles 1 and 2 with three probes
    // each picks 1; when no probe has a profile, the current profile stays.
    const auto most = std::max_element(users.begin(), users.end());
    if (most == users.end() || *most == 0) return;
    FLoadProfile = LoadProfil(static_cast<int>(most - users.begin()));
    BindModelsToProfiles();
}

TLoadObj* TProject::RunLoadProfile() const
{
    if (!FModel) return nullptr;
    std::vector<int> probes;
    // Every probe's index, including -1, is passed in probe order to ReportedProfile together with
    // the current profile.
    for (int i = 0; i < FModel->BHEs().Count(); ++i) probes.push_back(FModel->BHE(i)->LoadProfilIndex());
    return ReportedProfile(FLoadProfils.get(), FLoadProfile, probes);
}

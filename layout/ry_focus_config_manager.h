#pragma once

// Binds one window to its saved layout: captures the design values when the window is
// created, applies the saved layout, lists the conflicts with a design changed since, carries
// changes between the live window and the editor's copy, saves the difference and puts the
// design values back.

#include "layout/ry_focus_rtti_component.h"

namespace tarvo::layout {

class TRyFocusConfigManager {
public:
    // A live window's manager applies its saved layout and checks conflicts; the editor copy's
    // receives the live window's state through MergeFrom.
    TRyFocusConfigManager(QObject &window, bool editorCopy,
                          const PropertyAccess &access = defaultPropertyAccess(),
                          QString fileName = QString());
    // Puts the live window's design values back.
    ~TRyFocusConfigManager();
    TRyFocusConfigManager(const TRyFocusConfigManager &) = delete;
    TRyFocusConfigManager &operator=(const TRyFocusConfigManager &) = delete;

    void Reload();
    void MergeFrom(const TRyFocusConfigManager &other, bool changedOnly);
    void MergeComponent(const TRyFocusRTTIComponent &source, bool changedOnly);
    // The difference to the design in the file; no difference removes the window's entry.
    void Save();
    // Puts the design values back into the controls (the window is about to go).
    void RestoreDesign();

    const QStringList &conflicts() const { return conflicts_; }
    TRyFocusRTTIComponent &current() { return *current_; }
    const TRyFocusRTTIComponent &design() const { return *design_; }
    QObject *window() const { return window_; }
    const QString &fileName() const { return fileName_; }

    static TRyFocusRTTIProperty *FindMatchingProperty(const TRyFocusRTTIProperty &property,
                                                      const TRyFocusRTTIPropertyList &list);
    static QString NormalisedName(const TRyFocusRTTIComponent &model);
    static const TRyFocusRTTIComponent *FindMatchingComponent(const TRyFocusRTTIComponent &model,
                                                              const TRyFocusRTTIComponent &parent);
    static bool SameComponent(const TRyFocusRTTIComponent &a, const TRyFocusRTTIComponent &b);
    static bool NeedsUpdate(const TRyFocusRTTIProperty &a, const TRyFocusRTTIProperty &b,
                            bool changedOnly);
    static void ApplyTree(const TRyFocusRTTIComponent &source, TRyFocusRTTIComponent &target,
                          bool changedOnly);
    static std::unique_ptr<TRyFocusRTTIComponent> BuildDifference(const TRyFocusRTTIComponent &a,
                                                                  const TRyFocusRTTIComponent &b,
                                                                  bool changedOnly);
    static void CheckConflicts(const TRyFocusRTTIComponent &design,
                               const TRyFocusRTTIComponent &saved, QStringList &conflicts);

private:
    static void CopyDesignValues(const TRyFocusRTTIComponent &design,
                                 TRyFocusRTTIComponent &difference);

    QPointer<QObject> window_;
    bool editorCopy_ = false;
    const PropertyAccess *access_;
    QString fileName_;
    std::unique_ptr<TRyFocusRTTIComponent> design_;
    std::unique_ptr<TRyFocusRTTIComponent> current_;
    QStringList conflicts_;
};

} // namespace tarvo::layout

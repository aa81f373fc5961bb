#pragma once

// The assistant windows' frame: ordered pages, each with a title and a subtitle in the header,
// a route list on the left (not clickable) marking the current page, and a button row Back,
// Next, Finish and Cancel. A page may be skipped (the route hides it and plain Next/Back step
// over it), give the Next button its own caption, and run hooks when it is entered and before
// it is left. Navigation need not be linear: a page names where Next and Back go, and any code
// may jump to a page; a page visited before is returned to, never stacked twice.

#include <QList>
#include <QString>
#include <QWizard>

#include <functional>

class QListWidget;
class QPushButton;

namespace tarvo::ui {

class Wizard : public QWizard {
    Q_OBJECT
public:
    enum class Direction { Next, Back, Jump };

    explicit Wizard(QWidget *parent = nullptr);
    ~Wizard() override;

    // Appends a page holding `content` (reparented); returns its id, 0 for the first.
    int addStep(const QString &route, const QString &title, const QString &subtitle,
                QWidget *content, const QString &nextCaption = QString());
    int stepCount() const;
    QWizardPage *step(int id) const;

    void setStepTitle(int id, const QString &title);
    void setStepSubtitle(int id, const QString &subtitle);
    QString stepSubtitle(int id) const;
    // The Next button's caption while the page is shown (empty: the wizard's default).
    void setNextCaption(int id, const QString &caption);
    void setDefaultNextCaption(const QString &caption);
    void setBackCaption(const QString &caption);
    void setFinishCaption(const QString &caption);
    void setCancelCaption(const QString &caption);

    void setSkipped(int id, bool skipped);
    bool isSkipped(int id) const;
    // Whether Back, Next and Finish are offered while the page is shown.
    void setBackEnabled(int id, bool enabled);
    void setNextEnabled(int id, bool enabled);
    void setFinishEnabled(int id, bool enabled);

    // Hooks. Enter runs once the page is shown. Leave runs before Next, Back or a jump leaves
    // the page; false keeps it. Next and Back targets name the page to go to (-1: nowhere);
    // without one, the next or previous page that is not skipped.
    void setEnterHook(int id, std::function<void(Direction)> hook);
    void setLeaveHook(int id, std::function<bool(Direction)> hook);
    void setNextTarget(int id, std::function<int()> target);
    void setBackTarget(int id, std::function<int()> target);
    // Finish and Cancel (and Esc): false keeps the wizard open. Without them, accept and
    // reject.
    std::function<bool()> onFinish;
    std::function<bool()> onCancel;

    // Mandatory marks. A control marked mandatory shows the error indicator (a red frame and
    // the hint "Campo obrigatório ou inconsistente") when its page's marks are shown, and the
    // page shows the legend "Campos obrigatórios ou inconsistentes" beside the indicator's
    // picture; clearing takes both away. Only visible controls are marked.
    static QString mandatoryHint();
    static void setMandatory(QWidget *control, bool mandatory);
    static bool isMandatory(const QWidget *control);
    static bool showsErrorIndicator(const QWidget *control);
    void markMandatoryFields(int id);
    void clearMandatoryMarks(int id);
    // The page's legend (created on first use, hidden until marks are shown).
    QWidget *mandatoryLegend(int id);

    // Enter (and Shift+Enter) moves the focus to the next (previous) field as Tab does; a
    // focused button still takes Enter as its own. Off by default.
    void setEnterMovesFocus(bool on) { enterMovesFocus_ = on; }
    bool enterMovesFocus() const { return enterMovesFocus_; }

    // Shows the first page that is not skipped (before the window is shown, or again).
    void start(int id = -1);
    // Next, Back and a jump; false when the page stayed (refused by a hook, or no target).
    bool goNext();
    bool goBack();
    bool goTo(int id, bool runLeaveHook = true);
    bool finish();
    bool cancel();

    QListWidget *routeList() const { return route_; }
    QPushButton *backButton() const { return back_; }
    QPushButton *nextButton() const { return next_; }
    QPushButton *finishButton() const { return finish_; }
    QPushButton *cancelButton() const { return cancel_; }

    void reject() override;
    void accept() override;

protected:
    int nextId() const override;
    bool validateCurrentPage() override;
    void initializePage(int id) override;
    void cleanupPage(int id) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Step {
        QWizardPage *page = nullptr;
        QString route;
        QString nextCaption;
        bool skipped = false;
        bool backEnabled = true;
        bool nextEnabled = true;
        bool finishEnabled = true;
        std::function<void(Direction)> enter;
        std::function<bool(Direction)> leave;
        std::function<int()> nextTarget;
        std::function<int()> backTarget;
    };
    int defaultNext(int id) const;
    int defaultBack(int id) const;
    bool valid(int id) const;
    void arrive(Direction direction);
    void refresh();
    void closeFrame();

    QList<Step> steps_;
    QListWidget *route_ = nullptr;
    QPushButton *back_ = nullptr;
    QPushButton *next_ = nullptr;
    QPushButton *finish_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QString defaultNextCaption_;
    int pending_ = -1;    // the page QWizard::next() steps to
    bool moving_ = false; // inside a jump: no hooks for the pages passed
    bool finishing_ = false;
    bool enterMovesFocus_ = false;
};

} // namespace tarvo::ui

#include "framework/ui/wizard.h"

#include "framework/ui/child_signals.h"
#include "framework/ui/window_opener.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace tarvo::ui {

using namespace Qt::StringLiterals;

Wizard::Wizard(QWidget *parent) : QWizard(parent)
{
    setWizardStyle(QWizard::ModernStyle);
    setOption(QWizard::NoBackButtonOnStartPage, false);
    setOption(QWizard::HaveCustomButton1, true);
    setOption(QWizard::HaveCustomButton2, true);
    setOption(QWizard::HaveCustomButton3, true);

    route_ = new QListWidget(this);
    route_->setObjectName(u"lstRoteiro"_s);
    route_->setSelectionMode(QAbstractItemView::NoSelection);
    route_->setFocusPolicy(Qt::NoFocus);
    // The route shows where the user is; it is not a way to move.
    route_->setAttribute(Qt::WA_TransparentForMouseEvents);
    route_->setFixedWidth(190);
    setSideWidget(route_);

    back_ = new QPushButton(u"< &Voltar"_s, this);
    next_ = new QPushButton(u"&Próximo >"_s, this);
    finish_ = new QPushButton(u"&Concluir"_s, this);
    for (QPushButton *b : {back_, next_, finish_})
        b->setAutoDefault(false);
    setButton(QWizard::CustomButton1, back_);
    setButton(QWizard::CustomButton2, next_);
    setButton(QWizard::CustomButton3, finish_);
    setButtonText(QWizard::CustomButton1, back_->text());
    setButtonText(QWizard::CustomButton2, next_->text());
    setButtonText(QWizard::CustomButton3, finish_->text());
    cancel_ = qobject_cast<QPushButton *>(button(QWizard::CancelButton));
    setButtonText(QWizard::CancelButton, u"Cancelar"_s);
    if (cancel_)
        cancel_->setAutoDefault(false);
    setButtonLayout({QWizard::Stretch, QWizard::CustomButton1, QWizard::CustomButton2,
                     QWizard::CustomButton3, QWizard::CancelButton});
    defaultNextCaption_ = next_->text();

    connect(back_, &QPushButton::clicked, this, [this] { goBack(); });
    connect(next_, &QPushButton::clicked, this, [this] { goNext(); });
    connect(finish_, &QPushButton::clicked, this, [this] { finish(); });
    // A restart by QWizard itself (first show) arrives like a jump.
    connect(this, &QWizard::currentIdChanged, this, [this](int) {
        if (!moving_)
            arrive(Direction::Jump);
    });
}

Wizard::~Wizard()
{
    // The descendants' last signals must not reach the windows built on this one.
    cutChildSignals(this);
}

int Wizard::addStep(const QString &route, const QString &title, const QString &subtitle,
                    QWidget *content, const QString &nextCaption)
{
    auto *page = new QWizardPage;
    page->setTitle(title);
    page->setSubTitle(subtitle);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
    Step s;
    s.page = page;
    s.route = route;
    s.nextCaption = nextCaption;
    const int id = static_cast<int>(steps_.size());
    steps_.append(s);
    setPage(id, page);
    route_->addItem(route);
    refresh();
    return id;
}

int Wizard::stepCount() const
{
    return static_cast<int>(steps_.size());
}

QWizardPage *Wizard::step(int id) const
{
    return valid(id) ? steps_.at(id).page : nullptr;
}

bool Wizard::valid(int id) const
{
    return id >= 0 && id < steps_.size();
}

void Wizard::setStepTitle(int id, const QString &title)
{
    if (valid(id))
        steps_[id].page->setTitle(title);
}

void Wizard::setStepSubtitle(int id, const QString &subtitle)
{
    if (valid(id))
        steps_[id].page->setSubTitle(subtitle);
}

QString Wizard::stepSubtitle(int id) const
{
    return valid(id) ? steps_.at(id).page->subTitle() : QString();
}

void Wizard::setNextCaption(int id, const QString &caption)
{
    if (valid(id))
        steps_[id].nextCaption = caption;
    refresh();
}

void Wizard::setDefaultNextCaption(const QString &caption)
{
    defaultNextCaption_ = caption;
    refresh();
}

// Through QWizard, which sets its buttons' texts again whenever the page changes.
void Wizard::setBackCaption(const QString &caption)
{
    setButtonText(QWizard::CustomButton1, caption);
}
void Wizard::setFinishCaption(const QString &caption)
{
    setButtonText(QWizard::CustomButton3, caption);
}
void Wizard::setCancelCaption(const QString &caption)
{
    setButtonText(QWizard::CancelButton, caption);
}

void Wizard::setSkipped(int id, bool skipped)
{
    if (valid(id))
        steps_[id].skipped = skipped;
    refresh();
}

bool Wizard::isSkipped(int id) const
{
    return valid(id) && steps_.at(id).skipped;
}

void Wizard::setBackEnabled(int id, bool enabled)
{
    if (valid(id))
        steps_[id].backEnabled = enabled;
    refresh();
}

void Wizard::setNextEnabled(int id, bool enabled)
{
    if (valid(id))
        steps_[id].nextEnabled = enabled;
    refresh();
}

void Wizard::setFinishEnabled(int id, bool enabled)
{
    if (valid(id))
        steps_[id].finishEnabled = enabled;
    refresh();
}

void Wizard::setEnterHook(int id, std::function<void(Direction)> hook)
{
    if (valid(id))
        steps_[id].enter = std::move(hook);
}

void Wizard::setLeaveHook(int id, std::function<bool(Direction)> hook)
{
    if (valid(id))
        steps_[id].leave = std::move(hook);
}

void Wizard::setNextTarget(int id, std::function<int()> target)
{
    if (valid(id))
        steps_[id].nextTarget = std::move(target);
    refresh();
}

void Wizard::setBackTarget(int id, std::function<int()> target)
{
    if (valid(id))
        steps_[id].backTarget = std::move(target);
    refresh();
}

int Wizard::defaultNext(int id) const
{
    for (int i = id + 1; i < steps_.size(); ++i)
        if (!steps_.at(i).skipped)
            return i;
    return -1;
}

int Wizard::defaultBack(int id) const
{
    for (int i = id - 1; i >= 0; --i)
        if (!steps_.at(i).skipped)
            return i;
    return -1;
}

void Wizard::start(int id)
{
    if (id < 0 || isSkipped(id))
        id = defaultNext(-1);
    if (!valid(id))
        return;
    moving_ = true;
    setStartId(id);
    restart();
    moving_ = false;
    arrive(Direction::Jump);
}

bool Wizard::goNext()
{
    const int cur = currentId();
    if (!valid(cur) || !steps_.at(cur).nextEnabled)
        return false;
    const int target = steps_.at(cur).nextTarget ? steps_.at(cur).nextTarget() : defaultNext(cur);
    if (!valid(target))
        return false;
    if (steps_.at(cur).leave && !steps_.at(cur).leave(Direction::Next))
        return false;
    return goTo(target, false);
}

bool Wizard::goBack()
{
    const int cur = currentId();
    if (!valid(cur) || !steps_.at(cur).backEnabled)
        return false;
    const int target = steps_.at(cur).backTarget ? steps_.at(cur).backTarget() : defaultBack(cur);
    if (!valid(target))
        return false;
    if (steps_.at(cur).leave && !steps_.at(cur).leave(Direction::Back))
        return false;
    const QList<int> visited = visitedIds();
    moving_ = true;
    if (visited.contains(target)) {
        while (currentId() != target)
            QWizard::back();
    } else {
        pending_ = target;
        QWizard::next();
        pending_ = -1;
    }
    moving_ = false;
    arrive(Direction::Back);
    return true;
}

bool Wizard::goTo(int id, bool runLeaveHook)
{
    const int cur = currentId();
    if (!valid(id) || id == cur)
        return false;
    if (runLeaveHook && valid(cur) && steps_.at(cur).leave &&
        !steps_.at(cur).leave(Direction::Jump))
        return false;
    const QList<int> visited = visitedIds();
    moving_ = true;
    if (visited.contains(id)) {
        // Going back along the route keeps QWizard's history a path, never a page twice.
        while (currentId() != id)
            QWizard::back();
    } else {
        pending_ = id;
        QWizard::next();
        pending_ = -1;
    }
    moving_ = false;
    arrive(runLeaveHook ? Direction::Jump : Direction::Next);
    return currentId() == id;
}

namespace {

constexpr const char *propMandatory = "tarvoObrigatorio";
constexpr const char *propIndicator = "tarvoIndicadorErro";
constexpr const char *propStyle = "tarvoEstiloAntesIndicador";

void setIndicator(QWidget *control, bool on)
{
    if (control->property(propIndicator).toBool() == on)
        return;
    control->setProperty(propIndicator, on);
    if (on) {
        control->setProperty(propStyle, control->styleSheet());
        control->setStyleSheet(u"border: 1px solid red;"_s);
        control->setToolTip(Wizard::mandatoryHint());
    } else {
        control->setStyleSheet(control->property(propStyle).toString());
        control->setToolTip(QString());
    }
}

} // namespace

QString Wizard::mandatoryHint() { return u"Campo obrigatório ou inconsistente"_s; }

void Wizard::setMandatory(QWidget *control, bool mandatory)
{
    control->setProperty(propMandatory, mandatory);
    if (!mandatory)
        setIndicator(control, false);
}

bool Wizard::isMandatory(const QWidget *control)
{
    return control->property(propMandatory).toBool();
}

bool Wizard::showsErrorIndicator(const QWidget *control)
{
    return control->property(propIndicator).toBool();
}

QWidget *Wizard::mandatoryLegend(int id)
{
    QWizardPage *page = step(id);
    if (!page)
        return nullptr;
    if (auto *legend = page->findChild<QWidget *>(u"pnlLegendaObrigatorios"_s))
        return legend;
    auto *legend = new QWidget(page);
    legend->setObjectName(u"pnlLegendaObrigatorios"_s);
    auto *row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    auto *picture = new QLabel(u"!"_s, legend);
    picture->setObjectName(u"imgIndicadorErro"_s);
    picture->setStyleSheet(u"color: white; background: red; font-weight: bold;"
                           " padding: 0 5px; border-radius: 6px;"_s);
    auto *text = new QLabel(u"Campos obrigatórios ou inconsistentes"_s, legend);
    text->setObjectName(u"lblLegendaObrigatorios"_s);
    row->addWidget(picture);
    row->addWidget(text);
    row->addStretch();
    if (auto *layout = qobject_cast<QVBoxLayout *>(page->layout()))
        layout->addWidget(legend);
    legend->hide();
    return legend;
}

void Wizard::markMandatoryFields(int id)
{
    QWizardPage *page = step(id);
    if (!page)
        return;
    for (QWidget *w : page->findChildren<QWidget *>())
        if (isMandatory(w))
            setIndicator(w, w->isVisibleTo(page));
    mandatoryLegend(id)->show();
}

void Wizard::clearMandatoryMarks(int id)
{
    QWizardPage *page = step(id);
    if (!page)
        return;
    for (QWidget *w : page->findChildren<QWidget *>())
        setIndicator(w, false);
    mandatoryLegend(id)->hide();
}

bool Wizard::finish()
{
    const int cur = currentId();
    if (valid(cur) && !steps_.at(cur).finishEnabled)
        return false;
    if (onFinish && !onFinish())
        return false;
    // QWizard validates the page again before it accepts.
    {
        const QScopedValueRollback closing(finishing_, true);
        QDialog::accept();
    }
    closeFrame();
    return true;
}

bool Wizard::cancel()
{
    if (onCancel && !onCancel())
        return false;
    QDialog::reject();
    closeFrame();
    return true;
}

void Wizard::reject()
{
    cancel();
}

void Wizard::accept()
{
    finish();
}

int Wizard::nextId() const
{
    return pending_;
}

bool Wizard::validateCurrentPage()
{
    return pending_ >= 0 || finishing_;
}

void Wizard::initializePage(int) {}

void Wizard::cleanupPage(int) {}

void Wizard::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        cancel();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter belongs to the page's fields, never to a hidden default button.
        if (enterMovesFocus_ && !qobject_cast<QAbstractButton *>(focusWidget()))
            focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    default:
        QWizard::keyPressEvent(event);
    }
}

void Wizard::arrive(Direction direction)
{
    refresh();
    const int cur = currentId();
    if (valid(cur) && steps_.at(cur).enter)
        steps_.at(cur).enter(direction);
    refresh();
    // The frame was fitted to the page it opened on: a larger page grows it, so its controls
    // and the button row stay in sight.
    if (layout())
        layout()->activate();
    refitsItsWindow(this);
}

void Wizard::closeFrame()
{
    // A dialog's end only hides it: in the MDI area its sub-window would stay, empty.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && sub->widget() == this && sub->isVisible())
        sub->close();
}

void Wizard::refresh()
{
    const int cur = currentId();
    for (int i = 0; i < steps_.size(); ++i) {
        QListWidgetItem *item = route_->item(i);
        if (!item)
            continue;
        item->setHidden(steps_.at(i).skipped);
        QFont f = route_->font();
        f.setBold(i == cur);
        item->setFont(f);
        item->setText((i == cur ? u"► "_s : u"   "_s) + steps_.at(i).route);
    }
    if (!valid(cur))
        return;
    const Step &s = steps_.at(cur);
    setButtonText(QWizard::CustomButton2,
                  s.nextCaption.isEmpty() ? defaultNextCaption_ : s.nextCaption);
    const int nextTarget = s.nextTarget ? -2 : defaultNext(cur);
    const int backTarget = s.backTarget ? -2 : defaultBack(cur);
    next_->setEnabled(s.nextEnabled && nextTarget != -1);
    back_->setEnabled(s.backEnabled && backTarget != -1);
    finish_->setEnabled(s.finishEnabled);
}

} // namespace tarvo::ui

#pragma once

// Plain objects standing for controls: the rules see them through the default access, which
// takes Qt's property names and the file's own capitalised names alike.

#include "layout/property_access.h"

#include <QObject>
#include <QTemporaryDir>

namespace tarvo::layout::testing {

class FakeControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString toolTip MEMBER toolTip)
    Q_PROPERTY(bool visible MEMBER visible)
    Q_PROPERTY(int Top MEMBER top)
    Q_PROPERTY(int Left MEMBER left)
    Q_PROPERTY(int Width MEMBER width)
    Q_PROPERTY(double Ratio MEMBER ratio)
    Q_PROPERTY(TAlign Align MEMBER align)
    Q_PROPERTY(Anchors Anchors READ anchorsValue WRITE setAnchorsValue)

public:
    enum TAlign { alNone, alTop, alBottom, alClient };
    Q_ENUM(TAlign)
    enum Anchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
    Q_DECLARE_FLAGS(Anchors, Anchor)
    Q_FLAG(Anchors)

    FakeControl(const QString &name, QObject *parent = nullptr) : QObject(parent)
    {
        setObjectName(name);
    }

    Anchors anchorsValue() const { return anchors; }
    void setAnchorsValue(Anchors value) { anchors = value; }

    QString text;
    QString toolTip;
    bool visible = true;
    int top = 0;
    int left = 0;
    int width = 0;
    double ratio = 0;
    TAlign align = alNone;
    Anchors anchors = Anchors(akLeft | akTop);
};

class FakeToolButton : public FakeControl {
    Q_OBJECT

public:
    using FakeControl::FakeControl;
};

// The default access, telling tool buttons apart as the widget access does.
class FakeAccess : public PropertyAccess {
public:
    bool isToolBarOrButton(const QObject &control) const override
    {
        return qobject_cast<const FakeToolButton *>(&control) != nullptr;
    }
};

// A window "frmTeste" with a label and a tool button.
struct FakeWindow {
    FakeControl window{QStringLiteral("frmTeste")};
    FakeControl *label = new FakeControl(QStringLiteral("lblNome"), &window);
    FakeToolButton *button = new FakeToolButton(QStringLiteral("btnNovo"), &window);

    FakeWindow()
    {
        window.text = QStringLiteral("Cadastro");
        label->text = QStringLiteral("Nome:");
        label->top = 80;
        button->top = 4;
        button->left = 10;
    }
};

} // namespace tarvo::layout::testing

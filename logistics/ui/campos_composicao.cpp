#include "logistics/ui/campos_composicao.h"

#include "framework/db/ry_application_context.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolBar>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

std::function<int(QDialog &)> &execucaoModal()
{
    static std::function<int(QDialog &)> f;
    return f;
}

} // namespace

QLineEdit *caixaCompo(const QString &nome, QWidget *parent, bool somenteLeitura, int tamanho)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(somenteLeitura);
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

QLineEdit *caixaNumeroCompo(const QString &nome, QWidget *parent, int tamanho)
{
    QLineEdit *e = caixaCompo(nome, parent, false, tamanho);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), e));
    return e;
}

QPushButton *botaoCompo(const QString &nome, const QString &texto, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QAction *acaoCompo(QToolBar *barra, const QString &nome, const QString &texto, const QString &tecla,
                   QWidget *janela)
{
    auto *a = new QAction(texto, janela);
    a->setObjectName(nome);
    if (!tecla.isEmpty()) {
        a->setShortcut(QKeySequence(tecla));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    janela->addAction(a);
    if (barra)
        barra->addAction(a);
    return a;
}

QDateTime dataHoraCompo(const QString &texto)
{
    const QString t = texto.trimmed();
    QDateTime d = QDateTime::fromString(t, u"dd/MM/yyyy HH:mm"_s);
    if (!d.isValid()) {
        const QDate dia = QDate::fromString(t, u"dd/MM/yyyy"_s);
        if (dia.isValid())
            d = QDateTime(dia, QTime());
    }
    return d;
}

QString textoDataHoraCompo(const QDateTime &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy HH:mm"_s) : QString();
}

CursorEsperaCompo::CursorEsperaCompo()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorEsperaCompo::~CursorEsperaCompo()
{
    QApplication::restoreOverrideCursor();
}

int executaModalCompo(QDialog &dialogo)
{
    return execucaoModal() ? execucaoModal()(dialogo) : dialogo.exec();
}

void defineExecucaoModalCompo(std::function<int(QDialog &)> executa)
{
    execucaoModal() = std::move(executa);
}

int usuarioCompo()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

} // namespace tarvo::logistics

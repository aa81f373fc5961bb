#include "framework/ui/frm_modelo_dados.h"

#include "framework/ui/frm_temp_actions.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {
const char *tagProperty = "tag";
}

TfrmModeloDados::TfrmModeloDados(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmModeloDados"));
    setWindowTitle(QStringLiteral(":: Nome da Janela de Dados ::"));

    Novo = criaAcaoTemplate(this, QStringLiteral("Novo"), QStringLiteral("Novo"),
                            QStringLiteral("Novo"), QKeySequence(Qt::CTRL | Qt::Key_N));
    Alterar = criaAcaoTemplate(this, QStringLiteral("Alterar"), QStringLiteral("Alterar"),
                               QStringLiteral("Alterar"), QKeySequence(Qt::CTRL | Qt::Key_A));
    Salvar = criaAcaoTemplate(this, QStringLiteral("Salvar"), QStringLiteral("Salvar"),
                              QStringLiteral("Salvar"), QKeySequence(Qt::CTRL | Qt::Key_S));
    Cancelar = criaAcaoTemplate(this, QStringLiteral("Cancelar"), QStringLiteral("Cancelar"),
                                QStringLiteral("Cancelar"), QKeySequence(Qt::CTRL | Qt::Key_C));
    Excluir = criaAcaoTemplate(this, QStringLiteral("Excluir"), QStringLiteral("Excluir"),
                               QStringLiteral("Excluir"), QKeySequence(Qt::CTRL | Qt::Key_E));
    Pesquisar = criaAcaoTemplate(this, QStringLiteral("Pesquisar"), QStringLiteral("Pesquisar"),
                                 QStringLiteral("Pesquisar"), QKeySequence(Qt::CTRL | Qt::Key_P));
    Imprimir = criaAcaoTemplate(this, QStringLiteral("Imprimir"), QStringLiteral("Imprimir"),
                                QStringLiteral("Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_I));
    for (QAction *action : {Novo, Alterar, Salvar, Cancelar, Excluir})
        action->setProperty("category", QStringLiteral("Dataset"));
    connect(Novo, &QAction::triggered, this, [this] { NovoExecute(); });
    connect(Alterar, &QAction::triggered, this, [this] { AlterarExecute(); });
    connect(Salvar, &QAction::triggered, this, [this] { SalvarExecute(); });
    connect(Cancelar, &QAction::triggered, this, [this] { CancelarExecute(); });
    connect(Excluir, &QAction::triggered, this, [this] { ExcluirExecute(); });
    connect(Pesquisar, &QAction::triggered, this, [this] { PesquisarExecute(); });
    connect(Imprimir, &QAction::triggered, this, [this] { ImprimirExecute(); });

    auto *layout = new QVBoxLayout(this);
    tlbDados = new QToolBar(this);
    tlbDados->setObjectName(QStringLiteral("tlbDados"));
    auto button = [this](QAction *action, const QString &name) {
        tlbDados->addAction(action);
        auto *widget = qobject_cast<QToolButton *>(tlbDados->widgetForAction(action));
        widget->setObjectName(name);
        return widget;
    };
    tbNovo = button(Novo, QStringLiteral("tbNovo"));
    tbAlterar = button(Alterar, QStringLiteral("tbAlterar"));
    tbSalvar = button(Salvar, QStringLiteral("tbSalvar"));
    tbCancelar = button(Cancelar, QStringLiteral("tbCancelar"));
    tbExcluir = button(Excluir, QStringLiteral("tbExcluir"));
    tlbDados->addSeparator();
    tbPesquisar = button(Pesquisar, QStringLiteral("tbPesquisar"));
    tbImprimir = button(Imprimir, QStringLiteral("tbImprimir"));
    // Hidden: descendants that print show it.
    Imprimir->setVisible(false);
    layout->addWidget(tlbDados);
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("pnlCorpo"));
    layout->addWidget(body_, 1);
    btnFechar = new QPushButton(QStringLiteral("Fecha&r"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(QStringLiteral("stbPrincipal"));
    criaPainelStatus(stbPrincipal, 100)->setObjectName(QStringLiteral("stbUnidade"));
    layout->addWidget(stbPrincipal);
    setTags(0, 0);
}

TfrmModeloDados::~TfrmModeloDados() = default;

void TfrmModeloDados::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (auto *unit = stbPrincipal->findChild<QLabel *>(QStringLiteral("stbUnidade")))
        unit->setText(
            QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1));
    if (isWindow()) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    SetBrowseMode(true);
}

void TfrmModeloDados::SetBrowseMode(bool browse)
{
    Novo->setEnabled(browse);
    Alterar->setEnabled(browse);
    Excluir->setEnabled(browse);
    Pesquisar->setEnabled(browse);
    Salvar->setEnabled(!browse);
    Cancelar->setEnabled(!browse);
}

bool TfrmModeloDados::ValidateSave()
{
    return true;
}

int TfrmModeloDados::tagNovo() const
{
    return tbNovo->property(tagProperty).toInt();
}

int TfrmModeloDados::tagAlterar() const
{
    return tbAlterar->property(tagProperty).toInt();
}

void TfrmModeloDados::setTags(int novo, int alterar)
{
    tbNovo->setProperty(tagProperty, novo);
    tbAlterar->setProperty(tagProperty, alterar);
}

void TfrmModeloDados::NovoExecute()
{
    if (tagNovo() == 1 || tagAlterar() == 1)
        return;
    setTags(1, 0);
    SetBrowseMode(false);
}

void TfrmModeloDados::AlterarExecute()
{
    if (tagNovo() == 1 || tagAlterar() == 1)
        return;
    setTags(0, 1);
    SetBrowseMode(false);
}

void TfrmModeloDados::SalvarExecute()
{
    if (!ValidateSave())
        return;
    setTags(0, 0);
    SetBrowseMode(true);
}

void TfrmModeloDados::CancelarExecute()
{
    setTags(0, 0);
    SetBrowseMode(true);
}

void TfrmModeloDados::ExcluirExecute()
{
    setTags(0, 0);
    SetBrowseMode(true);
}

} // namespace tarvo

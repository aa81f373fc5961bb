#include "pricing/ui/frm_rel_lst_preco_ii.h"

#include "commercial/separacao_mercadorias.h"
#include "framework/app/impressora_texto.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/raw_print.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/lista_preco_impressao.h"
#include "pricing/listas_impressas.h"
#include "pricing/ui/frm_rel_lst_preco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvo::pricing {

namespace {

// The hourglass for the length of a print, restored however it ends.
struct Ampulheta {
    Ampulheta() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QGuiApplication::restoreOverrideCursor(); }
    Ampulheta(const Ampulheta &) = delete;
    Ampulheta &operator=(const Ampulheta &) = delete;
};

} // namespace

TfrmRelLstPrecoII::TfrmRelLstPrecoII(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("frmRelLstPrecoII"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(":: Impressão da Lista de Preços II ::"));
    ui::registraInstanciaUnica(QStringLiteral("TfrmRelLstPrecoII"), this);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    caminhoImpressora = app::CaminhoImpressoraTexto(db, db::currentCompany(), user.userCode);

    painel =
        new PainelListasPreco(db, false,
                              {QStringLiteral("Alfabética"), QStringLiteral("Classes"),
                               QStringLiteral("Setores Balança"), QStringLiteral("Fabricante")},
                              this);
    painel->grbOpcoes->show();
    auto *opcoes = new QGridLayout(painel->grbOpcoes);
    ckbTodosProdutos = new QCheckBox(QStringLiteral("Todos os produtos"), painel->grbOpcoes);
    ckbTodosProdutos->setObjectName(QStringLiteral("ckbTodosProdutos"));
    ckbMatricial = new QCheckBox(QStringLiteral("Utilizar Imp. Matricial"), painel->grbOpcoes);
    ckbMatricial->setObjectName(QStringLiteral("ckbMatricial"));
    spnCopias = new QSpinBox(painel->grbOpcoes);
    spnCopias->setObjectName(QStringLiteral("spnCopias"));
    spnCopias->setRange(1, 99);
    spnCopias->setEnabled(false);
    auto *lblCopias = new QLabel(QStringLiteral("Qtd. Cópias"), painel->grbOpcoes);
    lblCopias->setBuddy(spnCopias);
    opcoes->addWidget(ckbTodosProdutos, 0, 0);
    auto *matricial = new QHBoxLayout;
    matricial->addWidget(ckbMatricial);
    matricial->addSpacing(16);
    matricial->addWidget(lblCopias);
    matricial->addWidget(spnCopias);
    matricial->addStretch();
    opcoes->addLayout(matricial, 1, 0);
    opcoes->setColumnStretch(0, 1);
    connect(ckbMatricial, &QCheckBox::toggled, this, [this](bool on) {
        spnCopias->setEnabled(on);
        if (!on)
            spnCopias->setValue(1);
    });

    btnImp = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImp->setObjectName(QStringLiteral("btnImp"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImp);
    botoes->addWidget(btnFechar);
    botoes->addWidget(btnAjuda);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(painel, 1);
    layout->addLayout(botoes);

    connect(btnImp, &QPushButton::clicked, this, [this] { btnImpClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { AbreAjudaAntiga(this); });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
}

TfrmRelLstPrecoII::~TfrmRelLstPrecoII() = default;

TfrmRelLstPrecoII *TfrmRelLstPrecoII::instance()
{
    return ui::instanciaUnica<TfrmRelLstPrecoII>(QStringLiteral("TfrmRelLstPrecoII"));
}

void TfrmRelLstPrecoII::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_ || event->spontaneous())
        return;
    mostrada_ = true;
    ui::guarded([this] { painel->Preenche(); });
}

QList<int> TfrmRelLstPrecoII::gruposMarcados() const
{
    QList<int> out;
    if (!painel->rbSeleciona->isChecked())
        return out;
    const auto grupos =
        GruposListaPreco(db_, db::currentCompany(), GrupoDaOrdemII(painel->Ordem()));
    // Checked descriptions in list order, each giving the codes that bear it.
    for (int i = 0; i < painel->lstItens->count(); ++i) {
        const QListWidgetItem *item = painel->lstItens->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        for (const auto &[codigo, descricao] : grupos)
            if (descricao == item->text().trimmed() && !out.contains(codigo))
                out << codigo;
    }
    return out;
}

bool TfrmRelLstPrecoII::btnImpClick()
{
    bool impresso = false;
    // A failing routine or printer reaches the application's error display.
    ui::guarded([&] {
        Ampulheta ampulheta;
        const int empresa = db::currentCompany();
        const QString lista =
            painel->cbbLista->currentText().section(QLatin1Char('-'), 0, 0).trimmed();
        const db::RowSet linhas = SP_ERP_LISTAPRECO2(
            db_, {.EMPRESA = empresa,
                  .TIPO = painel->Ordem(),
                  .LISTAPRECO = lista,
                  .SALDOPOSITIVO = painel->ckbSaldoPositivo->isChecked() ? QStringLiteral("S")
                                                                         : QStringLiteral("N"),
                  .ITENS = gruposMarcados(),
                  .PTODOS_PROD =
                      ckbTodosProdutos->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
                  .PCOD_DIV = painel->Filial()});

        CabecalhoListaPreco comum;
        painel->PreencheCabecalho(comum);
        CabecalhoListaPrecoII cab;
        cab.tipo = painel->Ordem();
        cab.hoje = comum.hoje;
        cab.filial = comum.filial;
        cab.fantasia = comum.fantasia;
        cab.lista = painel->cbbLista->currentText();
        LeVigenciaListaPreco(db_, empresa, lista, cab);
        if (ckbMatricial->isChecked()) {
            // The copies go out as one job: a file destination would otherwise keep the last.
            report::sendRaw(Copias(TextoListaPrecoII(linhas, cab), spnCopias->value()),
                            report::RawDestination::forPath(caminhoImpressora));
        } else {
            report::ShowPreview(RelatorioListaPrecoII(linhas, cab),
                                QStringLiteral(":: Lista de Preços II ::"), this);
        }
        impresso = true;
    });
    return impresso;
}

} // namespace tarvo::pricing

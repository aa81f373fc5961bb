/*
 * Generates sales, stock or customer files for a manufacturer from a shared base form and two
 * concrete ones, Kelloggs and JDE. The base builds the controls, and its actExportarExecute
 * gathers the choices, has ConfereGeracaoFabricante check them and calls gera. The concrete
 * classes put their own option into the period box, set the dates from it and implement gera by
 * filling their request and running their job. They depend on the base for the order of the export
 * types and for the layout of the period box.
 */
#include "integrations/ui/frm_integracao_sellout.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/sql_filters.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "integrations/jde_arquivos.h"
#include "integrations/kelloggs_arquivos.h"
#include "integrations/vendas_fabricante.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;

QGroupBox *grupo(QWidget *pai, const QString &titulo, QWidget *conteudo)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QHBoxLayout(g);
    // The control arrives with another parent and is handed over to the group, which then owns it.
    conteudo->setParent(g);
    l->addWidget(conteudo);
    l->addStretch();
    return g;
}

QDateEdit *campoData(QWidget *pai, const char *nome)
{
    auto *d = new QDateEdit(QDate::currentDate(), pai);
    d->setObjectName(QLatin1String(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

// Also the base for the last day of a month, by adding a month and taking off a day: 10/02/2024
// gives 01/02, then 01/03, then 29/02/2024.
QDate primeiroDoMes(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

} // namespace

TfrmGeracaoSellout::TfrmGeracaoSellout(db::Database &db, const QString &integracao,
                                       ParametrosArquivosFabricante parametros, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), integracao_(integracao), param_(std::move(parametros))
{
    actExportar = new QAction(u"Gerar"_s, this);
    actExportar->setObjectName(u"actExportar"_s);
    actExportar->setShortcut(QKeySequence(u"Ctrl+G"_s));
    actExportar->setToolTip(u"Gerar Arquivo de Exportação"_s);
    tlbButton->addAction(actExportar);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximumWidth(160);
    tlbButton->addWidget(ProgressBar1);
    connect(actExportar, &QAction::triggered, this, [this] { actExportarExecute(); });

    auto *layout = new QVBoxLayout(body());
    cxckhbxFilial = new TRyCheckCombo(body());
    cxckhbxFilial->setObjectName(u"cxckhbxFilial"_s);
    // The checked branches are read back as one text in actExportarExecute, and this comma is what
    // separates them there.
    cxckhbxFilial->setDelimiter(u","_s);
    cxckhbxFilial->setMinimumContentsLength(34);
    cbFabric = new QComboBox(body());
    cbFabric->setObjectName(u"cbFabric"_s);
    cbFabric->setMinimumContentsLength(34);
    cbbTipoExp = new QComboBox(body());
    cbbTipoExp->setObjectName(u"cbbTipoExp"_s);
    // The positions carry meaning: 0 is tested as sales in actExportarExecute, 1 as stock in the
    // JDE form, and both gera methods turn the position into their file type.
    cbbTipoExp->addItems({u"Vendas"_s, u"Estoque"_s, u"Clientes"_s});
    layout->addWidget(grupo(body(), u"Filial"_s, cxckhbxFilial));
    layout->addWidget(grupo(body(), u"Fabricante"_s, cbFabric));
    layout->addWidget(grupo(body(), u"Tipo Exportação"_s, cbbTipoExp));
    gbPeriodo = new QGroupBox(u"Período"_s, body());
    gbPeriodo->setObjectName(u"gbPeriodo"_s);
    auto *p = new QHBoxLayout(gbPeriodo);
    dtpIni = campoData(gbPeriodo, "dtpIni");
    dtpFim = campoData(gbPeriodo, "dtpFim");
    p->addWidget(new QLabel(u"De"_s, gbPeriodo));
    p->addWidget(dtpIni);
    p->addWidget(new QLabel(u"até"_s, gbPeriodo));
    p->addWidget(dtpFim);
    p->addStretch();
    layout->addWidget(gbPeriodo);
    layout->addStretch();

    const int empresa = db::currentCompany();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope escopo = app::lookupScope(db_, empresa, user.userCode);
    PreencheCheckComboFiliais(db_, escopo, false, true, cxckhbxFilial);
    // Starts with the first branch ticked, if there is one, so that a plain Gerar has a branch to
    // work with.
    if (cxckhbxFilial->itemCount() > 0)
        cxckhbxFilial->setChecked(0, true);
    PreencheComboFabricantes(db_, escopo, false, cbFabric);
    cbFabric->setCurrentIndex(cbFabric->count() > 0 ? 0 : -1);
    cbbTipoExp->setCurrentIndex(0);
    resize(480, 360);
}

void TfrmGeracaoSellout::actExportarExecute()
{
    ProgressBar1->setValue(0);
    const app::InListFilter filtro = app::MontaFiltroFiliais(cxckhbxFilial->text());
    QList<int> filiais;
    for (const QVariant &v : filtro.values)
        filiais << v.toInt();
    bool comFabricante = false;
    // The code is the text before the first "-": "12 - Nome" gives 12 and sets comFabricante. An
    // empty combo or a prefix that is not a number leaves it false, which tells "no manufacturer"
    // apart from a code of 0.
    const int fabricante = cbFabric->currentText().section(u'-', 0, 0).trimmed().toInt(&comFabricante);
    EscolhaGeracao e;
    e.pasta = param_.DIR_ARQ_SERV;
    e.comFilial = !filiais.isEmpty();
    e.comFabricante = comFabricante;
    e.comTipo = cbbTipoExp->currentIndex() >= 0;
    e.vendas = cbbTipoExp->currentIndex() == 0;
    e.semTiposMovto = param_.semTiposMovto();
    // integracao_ tells the shared check which integration is asking. A refusal ends here, before
    // gera is reached, with the focus on the control it names; Nenhum stands for a refusal that
    // has no control to go to.
    if (const auto recusa = ConfereGeracaoFabricante(integracao_, e)) {
        MensagemSistema(recusa->mensagem, u"I"_s);
        switch (recusa->campo) {
        case CampoGeracao::Filial:
            cxckhbxFilial->setFocus();
            break;
        case CampoGeracao::Fabricante:
            cbFabric->setFocus();
            break;
        case CampoGeracao::Tipo:
            cbbTipoExp->setFocus();
            break;
        case CampoGeracao::Nenhum:
            break;
        }
        stbPainel0->clear();
        return;
    }
    stbPainel0->setText(u"Exportando..."_s);
    const jobs::JobOutcome fim = gera(filiais, fabricante);
    ProgressBar1->setValue(0);
    stbPainel0->clear();
    if (fim.falhou()) {
        // Having no data is reported as information and not as an error. The case is recognised by
        // the exact text, so rewording the message in a job would turn it into an error box.
        const bool semDados = fim.mensagem == u"Não há dados para geração!";
        MensagemSistema(fim.mensagem, semDados ? u"I"_s : u"E"_s);
        return;
    }
    // An outcome that neither failed nor completed ends without a message.
    if (fim.concluido())
        MensagemSistema(u"Arquivo Gerado com sucesso!"_s, u"I"_s);
}

// The parameters are read through the db argument, because db_ belongs to the base and is not set
// until the base constructor runs.
TfrmIntegracaoKelloggs::TfrmIntegracaoKelloggs(db::Database &db, QWidget *parent)
    : TfrmGeracaoSellout(db, u"Kelloggs"_s, LeParametrosKelloggs(db, db::currentCompany()),
                         parent)
{
    setObjectName(u"TfrmIntegracaoKelloggs"_s);
    setWindowTitle(Caption());
    cbPrimeiroEnvio = new QCheckBox(u"Primeiro Envio"_s, gbPeriodo);
    cbPrimeiroEnvio->setObjectName(u"cbPrimeiroEnvio"_s);
    // The base puts "De", the start date, "até", the end date and a stretch at positions 0 to 4,
    // so inserting at 4 places the box right after the end date. The cast holds as long as the
    // base uses a QHBoxLayout here.
    static_cast<QHBoxLayout *>(gbPeriodo->layout())->insertWidget(4, cbPrimeiroEnvio);
    connect(cbPrimeiroEnvio, &QCheckBox::toggled, this, [this] { cbPrimeiroEnvioClick(); });
    // The box starts unchecked and no signal has fired yet, so the first period is set by this
    // call.
    cbPrimeiroEnvioClick();
}

QString TfrmIntegracaoKelloggs::Caption()
{
    return u":: Kelloggs - Geração ::"_s;
}

void TfrmIntegracaoKelloggs::cbPrimeiroEnvioClick()
{
    const QDate hoje = QDate::currentDate();
    const bool primeiro = cbPrimeiroEnvio->isChecked();
    if (primeiro) {
        // A first submission runs from 1 January of last year to the end of this month: on
        // 15/05/2024 that is 01/01/2023 to 31/05/2024. Otherwise it is today and the 30 days
        // before. The dates are locked while the box is checked, and clearing it sets the 30 days
        // again, not the dates held before.
        dtpIni->setDate(QDate(hoje.year() - 1, 1, 1));
        dtpFim->setDate(primeiroDoMes(hoje).addMonths(1).addDays(-1));
    } else {
        dtpIni->setDate(hoje.addDays(-30));
        dtpFim->setDate(hoje);
    }
    dtpIni->setEnabled(!primeiro);
    dtpFim->setEnabled(!primeiro);
}

jobs::JobOutcome TfrmIntegracaoKelloggs::gera(const QList<int> &filiais, int fabricante)
{
    GeracaoKelloggs g;
    g.empresa = db::currentCompany();
    g.filiais = filiais;
    g.fabricante = fabricante;
    // A direct cast, so TipoArquivoKelloggs has to follow the order of the combo's items.
    g.tipo = static_cast<TipoArquivoKelloggs>(cbbTipoExp->currentIndex());
    g.inicio = dtpIni->date();
    g.fim = dtpFim->date();
    g.agora = QDateTime::currentDateTime();
    return ExecutaGeracaoKelloggs(db_, param_, g);
}

TfrmIntegracaoJde::TfrmIntegracaoJde(db::Database &db, QWidget *parent)
    : TfrmGeracaoSellout(db, u"JDE"_s, LeParametrosJde(db, db::currentCompany()), parent)
{
    setObjectName(u"TfrmIntegracaoJde"_s);
    setWindowTitle(Caption());
    auto *rg = new QWidget(gbPeriodo);
    rg->setObjectName(u"rgPeriodo"_s);
    auto *l = new QHBoxLayout(rg);
    l->setContentsMargins(0, 0, 0, 0);
    rbPrevia = new QRadioButton(u"Prévia"_s, rg);
    rbPrevia->setObjectName(u"rbPrevia"_s);
    rbFechamento = new QRadioButton(u"Fechamento"_s, rg);
    rbFechamento->setObjectName(u"rbFechamento"_s);
    l->addWidget(rbPrevia);
    l->addWidget(rbFechamento);
    // Position 0 puts the two options in front of the "De" label.
    static_cast<QHBoxLayout *>(gbPeriodo->layout())->insertWidget(0, rg);
    // Checked before the connections exist, so no handler runs here; the call at the end of the
    // constructor sets the first period.
    rbPrevia->setChecked(true);
    // The radios exclude each other, so a switch either way toggles rbFechamento, and this one
    // connection runs the handler once per switch.
    connect(rbFechamento, &QRadioButton::toggled, this, [this] { rgPeriodoClick(); });
    connect(cbbTipoExp, &QComboBox::currentIndexChanged, this, [this] { cbbTipoExpClick(); });
    rgPeriodoClick();
}

QString TfrmIntegracaoJde::Caption()
{
    return u":: JDE - Geração ::"_s;
}

void TfrmIntegracaoJde::rgPeriodoClick()
{
    const QDate hoje = QDate::currentDate();
    dtpIni->setDate(primeiroDoMes(hoje));
    // Closing covers the whole current month and the preview stops at today: on 10/02/2024 the end
    // is 29/02 or 10/02, both from 01/02.
    dtpFim->setDate(rbFechamento->isChecked() ? primeiroDoMes(hoje).addMonths(1).addDays(-1)
                                              : hoje);
}

void TfrmIntegracaoJde::cbbTipoExpClick()
{
    // Stock is taken for a single day, so both dates become today.
    if (cbbTipoExp->currentIndex() == 1) {
        dtpIni->setDate(QDate::currentDate());
        dtpFim->setDate(QDate::currentDate());
        return;
    }
    // Leaving stock or changing between the other types goes back to the preview period. If
    // rbPrevia is already checked, setChecked would emit nothing, so the handler is called
    // directly; otherwise checking it clears rbFechamento, whose toggled signal runs the handler.
    if (rbPrevia->isChecked())
        rgPeriodoClick();
    else
        rbPrevia->setChecked(true);
}

jobs::JobOutcome TfrmIntegracaoJde::gera(const QList<int> &filiais, int fabricante)
{
    // The table ties each combo position to its file type by name, so the numbering of the enum
    // does not matter. It needs a selected item, with an index from 0 to 2.
    static const TipoArquivoJde kTipos[] = {TipoArquivoJde::Vendas, TipoArquivoJde::Estoque,
                                            TipoArquivoJde::Clientes};
    GeracaoJde g;
    g.empresa = db::currentCompany();
    g.filiais = filiais;
    g.fabricante = fabricante;
    g.tipo = kTipos[cbbTipoExp->currentIndex()];
    g.fechamento = rbFechamento->isChecked();
    g.inicio = dtpIni->date();
    g.fim = dtpFim->date();
    g.hoje = QDate::currentDate();
    return ExecutaGeracaoJde(db_, param_, g);
}

} // namespace tarvo::integrations

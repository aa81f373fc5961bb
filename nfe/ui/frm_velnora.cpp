/*
 * Builds a form that searches invoices by branch, issue date and number range, lists them in a
 * read-only grid and sends the listed ones to an external integration. The constructor creates the
 * widgets; the combos are filled when the form is first shown, because that step needs them to
 * exist. Search and send share one dataset of the data module, which the grid's model also
 * displays. Sending repeats the search first and goes on only if it returns true, then walks that
 * dataset row by row.
 */
#include "nfe/ui/frm_velnora.h"

#include "framework/core/dates.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_velnora.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/nfe_step_widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::nfe {

using namespace Qt::StringLiterals;

namespace {

// The mask fixes the slashes and admits digits only, with a space for each unfilled position. It
// does not check the calendar: 99/99/99 can be typed, so the value is judged later by leData.
QLineEdit *campoData(const QString &nome, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setInputMask(u"99/99/99; "_s);
    e->setMaximumWidth(80);
    return e;
}

// Nine digits is the limit because the text is later read as an int: 999999999 fits in 32 bits,
// while ten digits could overflow. The validator is a child of the field and is destroyed with it.
QLineEdit *campoNumero(const QString &nome, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), e));
    e->setMaximumWidth(110);
    return e;
}

// An empty mask reads "  /  /  ".
bool vazia(const QLineEdit *data)
{
    return QString(data->text()).remove(u'/').trimmed().isEmpty();
}

// The date typed, none when empty; false when it is not a date (already told).
bool leData(const QLineEdit *campo, std::optional<QDate> &data)
{
    // Resetting first means an empty field returns true with no value, which the caller passes on
    // as "no limit given" rather than as an error.
    data.reset();
    if (vazia(campo))
        return true;
    const std::optional<QString> sql = DataParaSQL(campo->text());
    if (!sql)
        return false;
    // This format must match the text DataParaSQL returns; otherwise fromString yields an invalid
    // QDate that still counts as a value in the optional.
    data = QDate::fromString(*sql, u"yyyy-MM-dd"_s);
    return true;
}

// Empty text gives true and no number, "00120" gives 120, and text that toInt refuses shows a
// message and gives false. An absent number therefore stays distinct from a typed 0.
bool leNumero(const QLineEdit *campo, std::optional<int> &numero)
{
    numero.reset();
    const QString t = campo->text().trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok) {
        MensagemSistema(u"Número de nota inválido: \"%1\"."_s.arg(t), u"E"_s);
        return false;
    }
    numero = n;
    return true;
}

} // namespace

TfrmVelnora::TfrmVelnora(TdmNFe &dm, QWidget *parent) : TfrmTempNewForm(parent), dm_(dm)
{
    setObjectName(u"frmVelnora"_s);
    setWindowTitle(Caption());
    // These inherited actions have no use on a search-only form. Clearing the shortcuts as well as
    // disabling the actions releases their key combinations.
    for (QAction *a : {actNovo, actAlterar, actSalvar, actCancelar, actExcluir, actGrid,
                       actLocalizar}) {
        a->setEnabled(false);
        a->setShortcut(QKeySequence());
    }
    addAction(actPesquisar);
    connect(actPesquisar, &QAction::triggered, this, [this] { actPesquisarExecute(); });
    actIntegrar = new QAction(u"Integrar"_s, this);
    actIntegrar->setObjectName(u"actIntegrar"_s);
    actIntegrar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    addAction(actIntegrar);
    connect(actIntegrar, &QAction::triggered, this, [this] { actIntegrarExecute(); });
    // value(0) gives a null pointer when the toolbar is empty, and insertAction then appends
    // instead of inserting before the first action.
    tlbButton->insertAction(tlbButton->actions().value(0), actIntegrar);
    // The toolbar creates the button on insertion, so widgetForAction would return null if this
    // ran earlier.
    tlbButton->widgetForAction(actIntegrar)->setObjectName(u"tlbIntegrar"_s);

    auto *corpo = new QVBoxLayout(body());
    corpo->setContentsMargins(6, 4, 6, 4);
    corpo->addWidget(criaFiltros());

    wwdbgrdVelnora = new QTableView(body());
    wwdbgrdVelnora->setObjectName(u"wwdbgrdVelnora"_s);
    // The model keeps working on the data module's own dataset, so a new search or a Close there
    // concerns the grid too. Its parent is the view, which deletes it.
    model_ = new db::DatasetModel(&dm_.adodtsVelnora, wwdbgrdVelnora);
    model_->setReadOnly(true);
    model_->setColumns({{u"RAZAO_SOCIAL"_s, u"Filial"_s},
                        {u"NF"_s, u"NF"_s},
                        {u"SERIE"_s, u"Série"_s},
                        {u"DT_EMISSAO"_s, u"Data Emissão"_s},
                        {u"CHAVEACESSO"_s, u"Chave de Acesso"_s},
                        {u"PROTOCOLO"_s, u"Num. Protocolo"_s},
                        {u"Desc_Status"_s, u"Status"_s},
                        {u"NUM_NF_INU_INICIO"_s, u"NF Inut. Inicio"_s},
                        {u"NUM_NF_INU_FINAL"_s, u"NF Inut. Final"_s},
                        {u"Desc_Tipo_Oper"_s, u"Tipo"_s}});
    wwdbgrdVelnora->setModel(model_);
    wwdbgrdVelnora->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwdbgrdVelnora->setSelectionMode(QAbstractItemView::SingleSelection);
    wwdbgrdVelnora->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwdbgrdVelnora->verticalHeader()->hide();
    wwdbgrdVelnora->horizontalHeader()->setStretchLastSection(true);
    corpo->addWidget(wwdbgrdVelnora, 1);

    pgrVelnora = new QProgressBar(body());
    pgrVelnora->setObjectName(u"pgrVelnora"_s);
    // Minimum and maximum both 0 make Qt draw a busy indicator; a completed search replaces this
    // with the row count.
    pgrVelnora->setRange(0, 0);
    pgrVelnora->hide();
    corpo->addWidget(pgrVelnora);
}

TfrmVelnora::~TfrmVelnora()
{
    // The dataset belongs to the data module and outlives the form, so it is closed here. The
    // child widgets, grid included, still exist at this point, since Qt deletes them after this
    // body.
    dm_.adodtsVelnora.Close();
}

QString TfrmVelnora::Caption()
{
    return u":: Integração Velnora ::"_s;
}

// Lays the filters out on a four-column grid and returns the panel for the caller to place. The
// two combos leave here empty and are filled by FormShow.
QWidget *TfrmVelnora::criaFiltros()
{
    auto *painel = new QWidget(body());
    painel->setObjectName(u"pnlFiltros"_s);
    auto *grade = new QGridLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);

    auto *lblEmpresa = new QLabel(u"Empresa"_s, painel);
    lblEmpresa->setObjectName(u"lblEmpresa"_s);
    grade->addWidget(lblEmpresa, 0, 0);
    dblckEmpresa = new QComboBox(painel);
    dblckEmpresa->setObjectName(u"dblckEmpresa"_s);
    dblckEmpresa->setEnabled(false); // shown, not chosen: the search is the company's
    dblckEmpresa->setMinimumContentsLength(40);
    grade->addWidget(dblckEmpresa, 0, 1, 1, 3);
    auto *lblFilial = new QLabel(u"Filial"_s, painel);
    lblFilial->setObjectName(u"lblFilial"_s);
    grade->addWidget(lblFilial, 1, 0);
    dblckFilial = new QComboBox(painel);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setMinimumContentsLength(40);
    grade->addWidget(dblckFilial, 1, 1, 1, 3);

    auto *grpPeriodo = new QGroupBox(u"Período"_s, painel);
    grpPeriodo->setObjectName(u"grpPeriodo"_s);
    auto *periodo = new QHBoxLayout(grpPeriodo);
    periodo->addWidget(new QLabel(u"Data Inicial"_s, grpPeriodo));
    mskDtInicial = campoData(u"mskDtInicial"_s, grpPeriodo);
    periodo->addWidget(mskDtInicial);
    periodo->addWidget(new QLabel(u"Data Final"_s, grpPeriodo));
    mskDtFinal = campoData(u"mskDtFinal"_s, grpPeriodo);
    periodo->addWidget(mskDtFinal);
    grade->addWidget(grpPeriodo, 2, 0, 1, 2);

    auto *grpNotas = new QGroupBox(u"Intervalo de Notas"_s, painel);
    grpNotas->setObjectName(u"grpIntervalo"_s);
    auto *notas = new QHBoxLayout(grpNotas);
    notas->addWidget(new QLabel(u"Número Inicial"_s, grpNotas));
    edtNFInicial = campoNumero(u"edtNFInicial"_s, grpNotas);
    notas->addWidget(edtNFInicial);
    notas->addWidget(new QLabel(u"Número Final"_s, grpNotas));
    edtNFFinal = campoNumero(u"edtNFFinal"_s, grpNotas);
    notas->addWidget(edtNFFinal);
    grade->addWidget(grpNotas, 2, 2, 1, 2);

    auto *linha = new QHBoxLayout;
    chkIntegracao = new QCheckBox(u"Somente Não Integradas"_s, painel);
    chkIntegracao->setObjectName(u"chkIntegracao"_s);
    // Starts ticked, so the first search is limited to invoices not yet integrated unless the user
    // unticks it.
    chkIntegracao->setChecked(true);
    linha->addWidget(chkIntegracao);
    linha->addStretch(1);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, painel);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { actPesquisarExecute(); });
    linha->addWidget(btnPesquisar);
    btnLimpar = new QPushButton(u"&Limpar Filtros"_s, painel);
    btnLimpar->setObjectName(u"btnLimpar"_s);
    connect(btnLimpar, &QPushButton::clicked, this, [this] { btnLimparClick(); });
    linha->addWidget(btnLimpar);
    grade->addLayout(linha, 3, 0, 1, 4);
    grade->setColumnStretch(3, 1);
    return painel;
}

void TfrmVelnora::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // Qt sends this event at each showing. The flag keeps FormShow to the first, so hiding and
    // showing the form again does not reset the chosen branch.
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TfrmVelnora::FormShow()
{
    if (!dm_.adodts_NFEStatus.Active())
        dm_.adodts_NFEStatus.Open();
    const int empresa = dm_.currentCompany();
    dblckEmpresa->clear();
    QSqlQuery q = dm_.adoconn().exec(
        u"SELECT RAZAO_SOCIAL FROM TEMPRESA WHERE COD_EMP = ?"_s, {empresa});
    // When the company has no row the name is blank, but the item still carries the code.
    dblckEmpresa->addItem(q.next() ? q.value(0).toString() : QString(), empresa);
    q.finish();
    PreencheFiliaisNFe(dm_.adoconn(), empresa, dblckFilial);
    // An empty status dataset has no default branch to read, so 0 is used. If findData does not
    // find the code it returns -1, and the selection left by PreencheFiliaisNFe stays.
    const int padrao = dm_.adodts_NFEStatus.IsEmpty()
                           ? 0
                           : dm_.adodts_NFEStatus.FieldByName(u"COD_DIV_PADRAO"_s).AsInteger();
    const int at = dblckFilial->findData(padrao);
    if (at >= 0)
        dblckFilial->setCurrentIndex(at);
}

int TfrmVelnora::filial() const
{
    return CodigoSelecionado(dblckFilial);
}

// Returns true once the search has run. Each false path closes the list first, so the grid does
// not keep rows from an earlier search that no longer match the filters.
bool TfrmVelnora::actPesquisarExecute()
{
    pgrVelnora->hide();
    db::Dataset &lista = dm_.adodtsVelnora;
    // Must precede the check below, which reads the parameters loaded for the branch selected now.
    CarregaParametrosNFe(dm_, filial());
    const db::Dataset &param = dm_.adodts_NFEParametros;
    // A branch without parameters is searched as well.
    if (!param.IsEmpty() &&
        param.FieldByName(u"VELNORA_ATIVA"_s).AsString().trimmed() == u"N"_s) {
        lista.Close();
        MensagemSistema(u"Produto Velnora não está habilitado para integração."_s, u"I"_s);
        return false;
    }
    // The fields are read in order and reading stops at the first bad one, so the user gets one
    // message at a time.
    FiltroVelnora filtro;
    if (!leData(mskDtInicial, filtro.emissaoDe) || !leData(mskDtFinal, filtro.emissaoAte) ||
        !leNumero(edtNFInicial, filtro.nfDe) || !leNumero(edtNFFinal, filtro.nfAte)) {
        lista.Close();
        return false;
    }
    PesquisaVelnora(dm_, dm_.currentCompany(), chkIntegracao->isChecked(), filial(), filtro);
    // One step per row: with 120 invoices the bar runs from 0 to 120, matching the counter in
    // actIntegrarExecute.
    pgrVelnora->setRange(0, lista.RecordCount());
    return true;
}

void TfrmVelnora::actIntegrarExecute()
{
    db::Dataset &lista = dm_.adodtsVelnora;
    // Sending requires an earlier search that found rows. The closed state is tested first, so
    // IsEmpty is asked only of an open dataset.
    if (!lista.Active() || lista.IsEmpty()) {
        MensagemSistema(u"Não existem notas pendentes para integrar no Velnora."_s, u"E"_s);
        return;
    }
    // The filters on screen now are the ones posted.
    if (!actPesquisarExecute())
        return;
    // Shown only now because the search just repeated hides the bar.
    pgrVelnora->show();
    // Read once for the selected branch, since the same address and client id serve all rows of
    // the loop.
    const AcessoVelnora acesso = LeAcessoVelnora(dm_.adoconn(), filial());
    int posicao = 0;
    for (lista.First(); !lista.Eof(); lista.Next()) {
        // The arguments are the same on each pass; what changes is the dataset's current row, so
        // the cursor must not be moved elsewhere during the loop.
        ReenviaVelnora(dm_, acesso.url.trimmed(), acesso.idCliente.trimmed());
        pgrVelnora->setValue(++posicao);
        // The loop does not return to the event loop between invoices, so the bar is painted at
        // once instead of waiting for a queued update.
        pgrVelnora->repaint();
    }
    MensagemSistema(u"Integração Velnora efetuada com sucesso!"_s, u"I"_s);
    pgrVelnora->setValue(0);
    pgrVelnora->hide();
}

void TfrmVelnora::btnLimparClick()
{
    // Only the typed filters are emptied. The branch, the check box and the rows already listed
    // stay until the next search.
    for (QLineEdit *e : {mskDtInicial, mskDtFinal, edtNFInicial, edtNFFinal})
        e->clear();
}

} // namespace tarvo::nfe

/*
 * Shows the movements of the sales allowance for a period, salesperson, event and account, and
 * maintains the manual ones. Pesquisa turns the filter boxes into a FiltroExtratoVerba and opens
 * the query built by ConsultaExtratoVerba; carregaDetalhe copies the selected row into plain
 * fields. The dataset's state marks an open entry, while novo_ and editado_ say whether the save
 * creates a movement or changes an existing one. Writing goes through functions of
 * verba_comercial.h, after which voltaLista cancels the pending state and runs the search again.
 * carregaListas must have filled the boxes before a search or an entry can use them.
 */
#include "payables/ui/frm_vb_extrato.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "payables/verba_comercial.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

QLineEdit *somenteLeitura(QWidget *parent, const QString &nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    return e;
}

// Field value as trimmed text, so codes can be compared with plain literals such as "1" even if
// the column pads them with blanks.
QString texto(const db::Dataset &d, const char *campo)
{
    return d.FieldByName(QString::fromLatin1(campo)).Value().toString().trimmed();
}

} // namespace

TfrmVbExtrato::TfrmVbExtrato(db::Database &db, QWidget *parent)
    : TfrmTempManut2(parent), adodtsVbExtrato(&db), db_(db)
{
    setObjectName(u"frmVbExtrato"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(SistemaVerbaComercial(), kMenuVerbaMovimentos, kItemVerbaExtrato);
    // The period and the filters replace the template's text search.
    for (QWidget *w : std::initializer_list<QWidget *>{rdbOpc1, rdbOpc2, rdbOpc3, edtTxtPesquisa,
                                                      ckbPorSemelhanca, ckbTodosRegistros})
        w->hide();
    setDataset(&adodtsVbExtrato);
    model()->setColumns({{u"COD_EVTO"_s, u"Evento"_s},
                         {u"COD_VEND"_s, u"Cód. Vendedor"_s},
                         {u"TIPO"_s, u"Tipo"_s},
                         {u"DATA"_s, u"Data"_s},
                         {u"VLR_MOVTO"_s, u"Vlr. Movto"_s},
                         {u"NUM_DOC"_s, u"Num. Docto"_s},
                         {u"ITEM"_s, u"Item"_s},
                         {u"COD_PROD"_s, u"Cód. Produto"_s},
                         {u"COD_CONTA"_s, u"Conta"_s},
                         {u"COD_FIL_VDA"_s, u"Filial Venda"_s},
                         {u"COD_PEDVDA"_s, u"Pedido Vda"_s},
                         {u"COD_FIL_MOVTO"_s, u"Filial Movto"_s},
                         {u"COD_MOV"_s, u"Num. Movto"_s},
                         {u"OBS"_s, u"Obs"_s}});
    montaPesquisa();
    montaDetalhe();
    // Besides the write actions, cancelling is redirected too, because novo_, editado_ and the
    // plain fields have to be reset along with the dataset.
    rebindAction(actNovo, &TfrmVbExtrato::actNovoExecute);
    rebindAction(actAlterar, &TfrmVbExtrato::actAlterarExecute);
    rebindAction(actSalvar, &TfrmVbExtrato::actSalvarExecute);
    rebindAction(actExcluir, &TfrmVbExtrato::actExcluirExecute);
    rebindAction(actCancelar, &TfrmVbExtrato::actCancelarExecute);
    // Loads the selected row when the detail tab is opened while browsing; an open entry keeps its
    // typed values.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tbsDetalhe && !editando())
            carregaDetalhe();
    });
}

// The grid belongs to the base class and outlives the dataset member, so it must let go of the
// model before that member is destroyed.
TfrmVbExtrato::~TfrmVbExtrato()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmVbExtrato::Caption()
{
    return u":: Extrato ::"_s;
}

// Adds the three filter boxes to the template's search panel. The salesperson and event boxes stay
// empty until carregaListas fills them; the account box is filled here, since its list is fixed.
void TfrmVbExtrato::montaPesquisa()
{
    auto *grade = qobject_cast<QHBoxLayout *>(pnlParametros->layout());
    auto *filtros = new QGridLayout;
    cbbPesqVendedor = new QComboBox(pnlParametros);
    cbbPesqVendedor->setObjectName(u"cbbPesqVendedor"_s);
    cbbPesqVendedor->setMinimumWidth(220);
    cbbPesqEvto = new QComboBox(pnlParametros);
    cbbPesqEvto->setObjectName(u"cbbPesqEvto"_s);
    cbbPesqEvto->setMinimumWidth(200);
    cbbContaVerba = new QComboBox(pnlParametros);
    cbbContaVerba->setObjectName(u"cbbContaVerba"_s);
    // The entry for all accounts carries an empty string, which Pesquisa passes on as f.conta. The
    // others carry their letter: "V - VERBA" is shown and V is the value used.
    cbbContaVerba->addItem(u"TODAS"_s, QString());
    for (const auto &[codigo, nome] : {std::pair{u"V"_s, u"VERBA"_s}, {u"E"_s, u"EMPRESA"_s},
                                       {u"I"_s, u"INADIMPLÊNCIA"_s}, {u"R"_s, u"REPRESENTANTE"_s}})
        cbbContaVerba->addItem(codigo + u" - "_s + nome, codigo);
    filtros->addWidget(new QLabel(u"Vendedor"_s, pnlParametros), 0, 0);
    filtros->addWidget(new QLabel(u"Evento"_s, pnlParametros), 0, 1);
    filtros->addWidget(new QLabel(u"Conta"_s, pnlParametros), 0, 2);
    filtros->addWidget(cbbPesqVendedor, 1, 0);
    filtros->addWidget(cbbPesqEvto, 1, 1);
    filtros->addWidget(cbbContaVerba, 1, 2);
    // The filters go in at position 1 of the panel's horizontal layout, next to what the template
    // already placed there.
    if (grade)
        grade->insertLayout(1, filtros);
}

void TfrmVbExtrato::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *g = new QGridLayout;
    cbbEvento = new QComboBox(tbsDetalhe);
    cbbEvento->setObjectName(u"cbbEvento"_s);
    cbbVendedor = new QComboBox(tbsDetalhe);
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    edtTipo = somenteLeitura(tbsDetalhe, u"edtTipo"_s);
    edtData = new QLineEdit(tbsDetalhe);
    edtData->setObjectName(u"edtData"_s);
    // The mask fixes the shape of the text, not its validity: 99/99/9999 fits it. The save
    // therefore still passes the text through lerDataBR.
    edtData->setInputMask(u"99/99/9999;_"_s);
    edtVlrMovto = new QLineEdit(tbsDetalhe);
    edtVlrMovto->setObjectName(u"edtVlrMovto"_s);
    edtNumDoc = new QLineEdit(tbsDetalhe);
    edtNumDoc->setObjectName(u"edtNumDoc"_s);
    edtNumDoc->setValidator(new QIntValidator(0, 999999999, edtNumDoc));
    edtObs = new QLineEdit(tbsDetalhe);
    edtObs->setObjectName(u"edtObs"_s);
    edtObs->setMaxLength(100);
    cbbStatus = new QComboBox(tbsDetalhe);
    cbbStatus->setObjectName(u"cbbStatus"_s);
    cbbStatus->addItem(u"Aberto"_s, u"0"_s);
    cbbStatus->addItem(u"Utilizado"_s, u"1"_s);
    edtOrigem = somenteLeitura(tbsDetalhe, u"edtOrigem"_s);
    edtSeq = somenteLeitura(tbsDetalhe, u"edtSeq"_s);
    edtProduto = somenteLeitura(tbsDetalhe, u"edtProduto"_s);
    edtVenda = somenteLeitura(tbsDetalhe, u"edtVenda"_s);
    edtMovimento = somenteLeitura(tbsDetalhe, u"edtMovimento"_s);
    edtInclusao = somenteLeitura(tbsDetalhe, u"edtInclusao"_s);
    edtAlteracao = somenteLeitura(tbsDetalhe, u"edtAlteracao"_s);
    const QList<QPair<QString, QWidget *>> linhas{
        {u"Evento"_s, cbbEvento},          {u"Vendedor"_s, cbbVendedor},
        {u"Tipo"_s, edtTipo},              {u"Data"_s, edtData},
        {u"Vlr. Movto"_s, edtVlrMovto},    {u"Num. Docto"_s, edtNumDoc},
        {u"Item / Produto"_s, edtProduto}, {u"Venda (Filial / Número)"_s, edtVenda},
        {u"Movimento"_s, edtMovimento},    {u"OBS"_s, edtObs},
        {u"Sequência"_s, edtSeq},          {u"Status"_s, cbbStatus},
        {u"Origem"_s, edtOrigem},          {u"Inclusão"_s, edtInclusao},
        {u"Alteração"_s, edtAlteracao}};
    // Lays the pairs out two to a row, with labels in columns 0 and 2 and controls in 1 and 3.
    // Index 5, Num. Docto, lands in row 2 with its label in column 2 and its control in column 3.
    // Adding or removing a pair shifts those after it.
    for (int i = 0; i < linhas.size(); ++i) {
        g->addWidget(new QLabel(linhas[i].first, tbsDetalhe), i / 2, (i % 2) * 2);
        g->addWidget(linhas[i].second, i / 2, (i % 2) * 2 + 1);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    layout->addLayout(g);
    layout->addStretch(1);
    // During an entry the type follows the chosen event, taken from the item's second data role.
    // While browsing the handler stays quiet, so the type stored in the movement is what
    // carregaDetalhe shows.
    connect(cbbEvento, &QComboBox::currentIndexChanged, this, [this] {
        if (editando())
            edtTipo->setText(cbbEvento->currentData(Qt::UserRole + 1).toString());
    });
}

// Fills the filter boxes and the entry boxes from the same queries, so that an item's code is the
// same in both. The filter boxes get a blank first entry with a null value, which Pesquisa reads
// as no restriction; the entry boxes have no such entry.
void TfrmVbExtrato::carregaListas()
{
    const int empresa = db::currentCompany();
    const app::LookupScope escopo = app::lookupScope(db_, empresa, usuario().userCode);
    cbbPesqVendedor->clear();
    cbbVendedor->clear();
    cbbPesqVendedor->addItem(QString(), QVariant());
    for (const app::LookupItem &v : app::ComboVendedoresAtivos(db_, escopo, false)) {
        cbbPesqVendedor->addItem(v.text, v.code);
        cbbVendedor->addItem(v.text, v.code);
    }
    // The filter starts at the first salesperson of the list.
    if (cbbPesqVendedor->count() > 1)
        cbbPesqVendedor->setCurrentIndex(1);
    else
        MensagemSistema(u"Não foi encontrado nenhum vendedor para o filtro!"_s, u"I"_s);
    cbbPesqEvto->clear();
    cbbEvento->clear();
    cbbPesqEvto->addItem(QString(), QVariant());
    QSqlQuery q = db_.exec(u"SELECT COD_EVTO, DESCRICAO, TIPO FROM VD_VBEVENTO WHERE COD_EMP = ?"
                           " ORDER BY DESCRICAO"_s,
                           {empresa});
    while (q.next()) {
        cbbPesqEvto->addItem(q.value(1).toString(), q.value(0));
        cbbEvento->addItem(q.value(1).toString(), q.value(0));
        // The event code sits in the default data role and its type in the next one, where the
        // entry form reads it without another query.
        cbbEvento->setItemData(cbbEvento->count() - 1, q.value(2).toString().trimmed(),
                               Qt::UserRole + 1);
    }
}

// The lists are filled after the template's own FormShow and before the user can search.
void TfrmVbExtrato::FormShow()
{
    TfrmTempManut2::FormShow();
    carregaListas();
}

void TfrmVbExtrato::Pesquisa()
{
    const int empresa = db::currentCompany();
    const app::LookupScope escopo = app::lookupScope(db_, empresa, usuario().userCode);
    FiltroExtratoVerba f;
    // With habVisSuper at S, the search is also given the salespeople visible to this user. They
    // come from ComboVendedores, while the boxes are filled from ComboVendedoresAtivos, so the two
    // lists need not be the same.
    if (escopo.habVisSuper.trimmed() == u"S"_s) {
        QList<int> visiveis;
        for (const app::LookupItem &v : app::ComboVendedores(db_, escopo, false))
            visiveis << v.code.toInt();
        f.vendedoresVisiveis = visiveis;
    }
    // A null value comes from the blank entry or from a box without a selection; the filter member
    // is then left at its default.
    if (!cbbPesqVendedor->currentData().isNull())
        f.vendedor = cbbPesqVendedor->currentData().toInt();
    if (!cbbPesqEvto->currentData().isNull())
        f.evento = cbbPesqEvto->currentData().toInt();
    f.conta = cbbContaVerba->currentData().toString();
    // A date that can't be read becomes a null QDate, which is handed to the query builder as it
    // is.
    f.inicio = lerDataBR(mskDtIni->text()).value_or(QDate());
    f.fim = lerDataBR(mskDtFim->text()).value_or(QDate());
    const auto [sql, params] = ConsultaExtratoVerba(empresa, f);
    adodtsVbExtrato.Close();
    adodtsVbExtrato.setSql(sql);
    adodtsVbExtrato.setParams(params);
    adodtsVbExtrato.Open();
    // Display formats are set after Open, on the fields of the freshly opened result. A column
    // that isn't found is skipped.
    if (db::Field *valor = adodtsVbExtrato.FindField(u"VLR_MOVTO"_s))
        valor->SetDisplayFormat(u"#,##0.00"_s);
    if (db::Field *data = adodtsVbExtrato.FindField(u"DATA"_s))
        data->SetDisplayFormat(u"dd/mm/yyyy"_s);
}

bool TfrmVbExtrato::editando() const
{
    return adodtsVbExtrato.State() == db::DatasetState::Insert ||
           adodtsVbExtrato.State() == db::DatasetState::Edit;
}

// The value field has its control named here; other names are left to the template's lookup.
QWidget *TfrmVbExtrato::controlForField(const QString &fieldName) const
{
    if (fieldName == u"VLR_MOVTO"_s)
        return edtVlrMovto;
    return TfrmTempManut2::controlForField(fieldName);
}

// Shows the selected row, or an empty form when the dataset is closed, empty or inserting. In
// those cases campo returns an empty text without touching the dataset, and the paired fields show
// just the slash.
void TfrmVbExtrato::carregaDetalhe()
{
    const db::Dataset &d = adodtsVbExtrato;
    const bool vazio = !d.Active() || d.IsEmpty() || d.State() == db::DatasetState::Insert;
    const auto campo = [&](const char *nome) { return vazio ? QString() : texto(d, nome); };
    // findData gives -1 for a code that isn't in the list, which leaves the box without a
    // selection. That can happen to a salesperson who isn't among the active ones loaded by
    // carregaListas.
    cbbEvento->setCurrentIndex(vazio ? -1 : cbbEvento->findData(campo("COD_EVTO").toInt()));
    cbbVendedor->setCurrentIndex(vazio ? -1 : cbbVendedor->findData(campo("COD_VEND").toInt()));
    edtTipo->setText(campo("TIPO"));
    const QDate data = vazio ? QDate() : db::toDate(d.FieldByName(u"DATA"_s).Value());
    edtData->setText(data.isValid() ? data.toString(u"dd/MM/yyyy"_s) : QString());
    edtVlrMovto->setText(vazio ? QString()
                               : formatFloat(u"#,##0.00"_s,
                                             d.FieldByName(u"VLR_MOVTO"_s).Value().toDouble()));
    edtNumDoc->setText(campo("NUM_DOC"));
    edtObs->setText(campo("OBS"));
    // Status 1 selects the second item, and other values, the empty text included, select the
    // first. Origin 1 and an empty form read as manual, the rest as automatic.
    cbbStatus->setCurrentIndex(campo("STATUS") == u"1"_s ? 1 : 0);
    edtOrigem->setText(vazio || campo("ORIGEM") == u"1"_s ? u"Manual"_s : u"Automático"_s);
    edtSeq->setText(campo("SEQ"));
    edtProduto->setText(campo("ITEM") + u" / "_s + campo("COD_PROD"));
    edtVenda->setText(campo("COD_FIL_VDA") + u" / "_s + campo("COD_PEDVDA"));
    edtMovimento->setText(campo("COD_FIL_MOVTO") + u" / "_s + campo("COD_MOV"));
    edtInclusao->setText(campo("USUARIO_INC") + u" "_s + campo("DT_HR_INC"));
    edtAlteracao->setText(campo("USUARIO_ALT") + u" "_s + campo("DT_HR_ALT"));
}

// The dataset is opened if need be, then the template's handler starts the entry. carregaDetalhe
// has to follow it, because the Insert state blanks the form, and the defaults have to follow
// carregaDetalhe or they would be blanked too.
void TfrmVbExtrato::actNovoExecute()
{
    if (!adodtsVbExtrato.Active())
        Pesquisa();
    TfrmTempManut2::actNovoExecute();
    novo_ = true;
    editado_.reset();
    carregaDetalhe();
    edtData->setText(QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    cbbStatus->setCurrentIndex(0);
    // The salesperson being filtered on is proposed for the new movement; both boxes hold the same
    // codes as data.
    cbbVendedor->setCurrentIndex(cbbVendedor->findData(cbbPesqVendedor->currentData()));
    cbbEvento->setCurrentIndex(cbbEvento->count() > 0 ? 0 : -1);
    // Set directly as well, because currentIndexChanged isn't emitted when the index doesn't
    // change.
    edtTipo->setText(cbbEvento->currentData(Qt::UserRole + 1).toString());
    cbbEvento->setFocus();
}

void TfrmVbExtrato::actAlterarExecute()
{
    if (!adodtsVbExtrato.Active() || adodtsVbExtrato.IsEmpty())
        return;
    // A non-empty text from RecusaLancamentoAutomatico is the reason the row may not be changed.
    // It is tested before novo_, editado_ or the dataset's state is touched, so a refusal leaves
    // the window as it was.
    const QString recusa = RecusaLancamentoAutomatico(texto(adodtsVbExtrato, "ORIGEM"), false);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    // The SEQ is kept apart from the dataset, so the save addresses the row that was chosen when
    // the change began.
    editado_ = adodtsVbExtrato.FieldByName(u"SEQ"_s).Value().toInt();
    novo_ = false;
    carregaDetalhe();
    TfrmTempManut2::actAlterarExecute();
}

// Gathers the form into one record and lets GravaLancamentoManualVerba write it. An Error is shown
// and the entry stays open for correction; on success the returned seq is used to find the row
// again.
void TfrmVbExtrato::actSalvarExecute()
{
    if (!editando())
        return;
    LancamentoManualVerba l;
    // No seq means a new movement; with one, the existing movement is changed.
    l.seq = novo_ ? std::nullopt : editado_;
    l.evento = cbbEvento->currentData().toInt();
    l.vendedor = cbbVendedor->currentData().toInt();
    l.data = lerDataBR(edtData->text()).value_or(QDate());
    // A blank value leaves l.valor unset, which keeps "nothing typed" apart from a typed 0.
    if (!edtVlrMovto->text().trimmed().isEmpty())
        l.valor = TextoParaValor(edtVlrMovto->text().trimmed());
    l.numDoc = edtNumDoc->text().trimmed();
    l.obs = edtObs->text();
    l.status = cbbStatus->currentData().toString();
    const db::TRyApplicationContextUserData u = usuario();
    int seq = 0;
    try {
        seq = GravaLancamentoManualVerba(db_, db::currentCompany(), u.userCode, u.name, l);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    voltaLista(seq);
    setStatus(u"Gravado"_s);
}

// Asks RecusaLancamentoAutomatico with true, where changing a row passes false. The order is
// browse state, origin, confirmation, deletion, so the user isn't asked to confirm a deletion that
// would be refused.
void TfrmVbExtrato::actExcluirExecute()
{
    if (!browseMode() || !adodtsVbExtrato.Active() || adodtsVbExtrato.IsEmpty())
        return;
    const QString recusa = RecusaLancamentoAutomatico(texto(adodtsVbExtrato, "ORIGEM"), true);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        ExcluiLancamentoManualVerba(db_, db::currentCompany(), usuario().userCode,
                                    adodtsVbExtrato.FieldByName(u"SEQ"_s).Value().toInt());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

// The template cancels first, which takes the dataset out of Insert or Edit. carregaDetalhe then
// puts the selected row back over the typed text; run earlier, it would still blank the form for a
// new entry.
void TfrmVbExtrato::actCancelarExecute()
{
    TfrmTempManut2::actCancelarExecute();
    novo_ = false;
    editado_.reset();
    carregaDetalhe();
}

// Common end of a save and a deletion. The entry marks are cleared and Pesquisa runs again with
// the filters as they stand, so a saved movement outside them won't be in the list. A seq above 0
// is looked up in the new result; a deletion passes 0 and skips that.
void TfrmVbExtrato::voltaLista(int seq)
{
    if (adodtsVbExtrato.State() != db::DatasetState::Browse)
        adodtsVbExtrato.Cancel();
    novo_ = false;
    editado_.reset();
    Pesquisa();
    if (seq > 0)
        adodtsVbExtrato.Locate(u"SEQ"_s, seq);
    // The tab is changed with signals blocked, which keeps the currentChanged handlers from
    // running before SetBrowseMode has put the window back in browse mode.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
}

} // namespace tarvo::payables

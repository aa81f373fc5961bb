/*
 * Edits the one row of Unilever parameters of the current company together with its list of
 * payment types. Bound fields travel through the base form's dataset, but saving bypasses the
 * base: actSalvarExecute gathers the row, the two unbound password edits and the pending types and
 * hands them to GravaParametrosUnilever in one call. novosTipos_ holds the types added during the
 * current edit and is emptied whenever an edit starts, is cancelled or is saved. After each of
 * these steps registroMudou sets what is enabled and mostraTipos redraws the grid, both after the
 * base has changed the edit state.
 */
#include "commercial/ui/frm_param_unilever.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::commercial {

using namespace Qt::StringLiterals;

namespace {

// Loads key and caption pairs for a combo. The SQL has to select the key first and the text
// second, and to carry exactly one placeholder, which receives the current company. No rows give
// an empty list.
QList<QPair<QVariant, QString>> lista(db::Database &db, const QString &sql)
{
    QList<QPair<QVariant, QString>> itens;
    QSqlQuery q = db.exec(sql, {db::currentCompany()});
    while (q.next())
        itens.append({q.value(0), q.value(1).toString()});
    return itens;
}

// Builds a masked edit bound to no column, so actSalvarExecute has to read its text itself.
// maxLength caps what can be typed: 100 characters for the API password, 50 for the web service
// one. The parent owns the edit.
QLineEdit *senha(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(maxLength);
    e->setPlaceholderText(u"(mantém a senha gravada)"_s);
    return e;
}

} // namespace

TfrmParamUnilever::TfrmParamUnilever(QWidget *parent)
    : TfrmParamUnilever(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmParamUnilever::TfrmParamUnilever(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmParamUnilever"_s, u":: Parâmetros Unilever ::"_s,
                            u"INFRACOMMERCE_PARAM_UNILEVER"_s, u"Principal"_s,
                            integrations::kMenuUnilever, integrations::kItemParamUnilever)
{
    // The sealed passwords and the exchange's own token are not even read into the list.
    setConsulta(u"SELECT COD_EMP, "_s + integrations::ColunasParametrosUnilever().join(u", "_s) +
                    u" FROM INFRACOMMERCE_PARAM_UNILEVER"_s,
                u"COD_EMP"_s, u"COD_EMP"_s);
    // Apart from COD_EMP, which the query adds by itself, a column listed here also has to come
    // from ColunasParametrosUnilever.
    setGridColumns({{u"COD_EMP"_s, u"Empresa"_s},
                    {u"URL_API"_s, u"URL API"_s},
                    {u"EP_API_LIMITE_CRED"_s, u"EndPoint API Limite de Crédito"_s},
                    {u"EP_API_PRODUTOS"_s, u"EndPoint API Produtos"_s},
                    {u"EP_API_WS_STOCK"_s, u"EndPoint API-WS Stock"_s},
                    {u"EP_API_WS_TRACKING"_s, u"EndPoint API-WS Tracking"_s},
                    {u"EP_API_WS_VOUCHER"_s, u"EndPoint API-WS Voucher"_s},
                    {u"EP_WS_STOCK"_s, u"EndPoint WS StockServices"_s},
                    {u"EP_WS_TRACKING"_s, u"EndPoint WS TrackingServices"_s},
                    {u"EP_WS_VOUCHER"_s, u"EndPoint WS VoucherServices"_s},
                    {u"PROD_PERCENTUAL_ESTOQUE"_s, u"Perc. Env Qtd Estoque"_s},
                    {u"QTD_ITENS_WS"_s, u"Qtd. Itens WS"_s}});
    // With one row per company there is nothing to search for.
    pnlPesquisa->hide();
    actExcluir->setVisible(false);
    // Disabling as well as hiding means that neither a shortcut nor a call to trigger() can start
    // a deletion.
    actExcluir->setEnabled(false);
    addCheck("dbckbAtiva", "INTEGRACAO_ATIVA", u"Integração Ativa"_s);
    addSection(u"API"_s);
    addText("dbedtUrlApi", "URL_API", u"URL da API"_s, 250)->setMinimumWidth(420);
    addText("dbedtEpStock", "EP_API_WS_STOCK", u"EndPoint para Consumo do WS de Stock"_s, 100);
    addText("dbedtEpTracking", "EP_API_WS_TRACKING",
            u"EndPoint para Consumo do WS de Tracking"_s, 100);
    addText("dbedtEpVoucher", "EP_API_WS_VOUCHER", u"EndPoint para Consumo do WS de Voucher"_s,
            100);
    addText("dbedtEpProdutos", "EP_API_PRODUTOS",
            u"EndPoint para Consulta de Produtos via API"_s, 100);
    addText("dbedtEpLimite", "EP_API_LIMITE_CRED",
            u"EndPoint para Consulta de Limite de Crédito via API"_s, 100);
    addText("dbedtEpAuth", "EP_API_AUTH",
            u"EndPoint para Obtenção do Token de Autenticação da API"_s, 100);
    addText("dbedtEpPrice", "EP_API_PRICE_POLICY", u"EndPoint para Consumo da API de PricePolicy"_s,
            100);
    addSection(u"Externo"_s);
    addText("dbedtUrlExtRy", "URL_API_EXT_RY", u"Url da API EXT Tarvo"_s, 100);
    addText("dbedtUrlExt", "URL_API_EXT", u"URL Api Infracommerce"_s, 250);
    addText("dbedtEpExtPrice", "EP_API_EXT_PRICEPOLICY",
            u"EndPoint para Consumo da API de PricePolicy"_s, 100);
    addText("dbedtEpExtToken", "EP_API_EXT_TOKEN", u"EndPoint para Consumo da API de Token"_s,
            100);
    addText("dbedtApiUsuario", "EXT_API_USUARIO", u"Credenciais API - Usuário"_s, 100);
    edtSenhaApi = senha(tbsDetalhe, "edtSenhaApi", 100);
    btnMostraSenhaApi = new QPushButton(u"Mostrar"_s, tbsDetalhe);
    btnMostraSenhaApi->setObjectName(u"btnMostraSenhaApi"_s);
    // The password edit and its button share one form row, so they sit in a container that addRow
    // places as a single field.
    auto *linhaApi = new QWidget(tbsDetalhe);
    auto *la = new QHBoxLayout(linhaApi);
    la->setContentsMargins(0, 0, 0, 0);
    la->addWidget(edtSenhaApi);
    la->addWidget(btnMostraSenhaApi);
    addRow(u"Credenciais API - Senha"_s, linhaApi);
    addText("dbedtWsUsuario", "EXT_WS_USUARIO", u"Credenciais WS - Usuário"_s, 50);
    edtSenhaWs = senha(tbsDetalhe, "edtSenhaWs", 50);
    btnMostraSenhaWs = new QPushButton(u"Mostrar"_s, tbsDetalhe);
    btnMostraSenhaWs->setObjectName(u"btnMostraSenhaWs"_s);
    auto *linhaWs = new QWidget(tbsDetalhe);
    auto *lw = new QHBoxLayout(linhaWs);
    lw->setContentsMargins(0, 0, 0, 0);
    lw->addWidget(edtSenhaWs);
    lw->addWidget(btnMostraSenhaWs);
    addRow(u"Credenciais WS - Senha"_s, linhaWs);
    for (const auto &par : {std::pair{btnMostraSenhaApi, edtSenhaApi},
                            std::pair{btnMostraSenhaWs, edtSenhaWs}}) {
        // The pointer is copied for the lambda because par ends with its loop pass. Each button
        // then flips only its own edit between masked and plain text.
        QLineEdit *edit = par.second;
        connect(par.first, &QPushButton::clicked, this, [edit] {
            edit->setEchoMode(edit->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                                      : QLineEdit::Password);
        });
    }
    addSection(u"StockServices"_s);
    addText("dbedtWsStock", "EP_WS_STOCK", u"EndPoint StockServices"_s, 100);
    addNumber("dbedtQtdItens", "QTD_ITENS_WS", u"Quantidade de itens por chamada no WS"_s, 0);
    addNumber("dbedtPercEstoque", "PROD_PERCENTUAL_ESTOQUE", u"Percentual de Envio de Estoque"_s,
              0);
    addSection(u"TrackingServices"_s);
    addText("dbedtWsTracking", "EP_WS_TRACKING", u"EndPoint TrackingServices"_s, 100);
    addText("dbedtWsVoucher", "EP_WS_VOUCHER", u"EndPoint VoucherServices"_s, 100);
    // The row stores COD_ORM while the user sees the description. The choices are read once, when
    // the form is built.
    dblkpOcorrencia = addCombo(
        "dblkpOcorrencia", "TRACK_COD_OCO_ROMA",
        u"Ocorrência de Romaneio para Armazenamento do Tracking de Entrega Realizada"_s,
        lista(db, u"SELECT COD_ORM, DESCRICAO FROM LG_OCORRENCIAROMANEIO WHERE COD_EMP = ?"
                  " ORDER BY DESCRICAO"_s));
    // Room for the long captions beside their edits.
    resize(990, 620);
    // Has to come before registroMudou, which enables or disables the grid, combo and button
    // created there; until then those pointers are null.
    montaPricePolicy();
    registroMudou();
}

// Adds the tab with the payment types and, under the grid, the combo and button that add one. The
// grid starts without rows; mostraTipos fills it.
void TfrmParamUnilever::montaPricePolicy()
{
    tbsPricePolicy = new QWidget(pgcPrincipal);
    tbsPricePolicy->setObjectName(u"tbsPricePolicy"_s);
    pgcPrincipal->addTab(tbsPricePolicy, u"PricePolicy"_s);
    auto *layout = new QVBoxLayout(tbsPricePolicy);
    auto *tipos = new QGroupBox(u"Tipos de Pagamento"_s, tbsPricePolicy);
    auto *tl = new QVBoxLayout(tipos);
    grdTiposPagamento = new QTableWidget(0, 6, tipos);
    grdTiposPagamento->setObjectName(u"grdTiposPagamento"_s);
    grdTiposPagamento->setHorizontalHeaderLabels({u"Tipo Pgto."_s, u"Cód. Cond. Pgto."_s,
                                                  u"Cód. Forma Pgto."_s, u"Envia Politica"_s,
                                                  u"Ativa"_s, u"Gera Tracking"_s});
    // The cells are display only. New types come in through MontaTipoPagamento, which reads the
    // existing codes back from column 0.
    grdTiposPagamento->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTiposPagamento->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tl->addWidget(grdTiposPagamento);
    layout->addWidget(tipos);
    auto *incluir = new QGroupBox(u"Incluir Condição de Pagamento"_s, tbsPricePolicy);
    auto *il = new QHBoxLayout(incluir);
    dblkpCondicao = new QComboBox(incluir);
    dblkpCondicao->setObjectName(u"dblkpCondicao"_s);
    dblkpCondicao->setMinimumWidth(260);
    fillCombo(dblkpCondicao, lista(conexao(), u"SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE"
                                              " COD_EMP = ? ORDER BY DESCRICAO"_s));
    btnIncluirCondicao = new QPushButton(u"Incluir Condição de Pagamento"_s, incluir);
    btnIncluirCondicao->setObjectName(u"btnIncluirCondicao"_s);
    il->addWidget(dblkpCondicao);
    il->addWidget(btnIncluirCondicao);
    il->addStretch();
    layout->addWidget(incluir);
    connect(btnIncluirCondicao, &QPushButton::clicked, this, [this] { MontaTipoPagamento(); });
}

// Redraws the grid from the stored types, read again from the database, followed by the pending
// ones. The pending ones are appended without comparison, so novosTipos_ has to be empty once they
// are stored, or they would show twice.
void TfrmParamUnilever::mostraTipos()
{
    QList<QStringList> linhas = integrations::TiposPagamentoUnilever(conexao());
    // A pending row has four values: code, condition, an empty "Cód. Forma Pgto." and N for "Envia
    // Politica". For columns 4 and 5 value(c) yields an empty string, so "Ativa" and "Gera
    // Tracking" stay blank.
    for (const auto &t : novosTipos_)
        linhas.append({t.tipoPagto, QString::number(t.codCondPgt), QString(), u"N"_s});
    grdTiposPagamento->setRowCount(int(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < 6; ++c)
            grdTiposPagamento->setItem(r, c, new QTableWidgetItem(linhas.at(r).value(c)));
}

// Adds the chosen condition as a pending type. Nothing is stored here: the entry waits in
// novosTipos_ until actSalvarExecute. Outside an edit, or with no condition selected, it does
// nothing.
void TfrmParamUnilever::MontaTipoPagamento()
{
    if (!editando() || dblkpCondicao->currentIndex() < 0)
        return;
    // The codes come from the grid and not from the database, so that types still pending are
    // passed along as existing too.
    QStringList existentes;
    for (int r = 0; r < grdTiposPagamento->rowCount(); ++r)
        existentes << grdTiposPagamento->item(r, 0)->text();
    QString codigo;
    // The namespace is required, since the bare name would find this member function. The call
    // fills codigo, which is used only after an acceptance.
    const integrations::RecusaUnilever recusa = integrations::MontaTipoPagamento(
        conexao(), dblkpCondicao->currentData().toInt(), existentes, codigo);
    if (!recusa.aceita()) {
        MensagemSistema(recusa.mensagem, recusa.tipo);
        return;
    }
    novosTipos_.append({codigo, dblkpCondicao->currentData().toInt()});
    mostraTipos();
}

// Brings the unbound controls in line with the edit state. It reads editando(), so callers run it
// after the base has started or ended the edit.
void TfrmParamUnilever::registroMudou()
{
    const bool edita = editando();
    // Passwords typed stay while the row is edited; outside an edit there are none to show.
    if (!edita) {
        edtSenhaApi->clear();
        edtSenhaWs->clear();
    }
    for (QWidget *w : std::initializer_list<QWidget *>{edtSenhaApi, edtSenhaWs, btnMostraSenhaApi,
                                                       btnMostraSenhaWs, grdTiposPagamento,
                                                       dblkpCondicao, btnIncluirCondicao})
        w->setEnabled(edita);
}


void TfrmParamUnilever::actNovoExecute()
{
    // One row per company: "Novo" only creates the first one.
    if (!integrations::LeParametrosUnilever(conexao()).isEmpty()) {
        MensagemSistema(u"Os parâmetros desta empresa já estão cadastrados: utilize Alterar."_s,
                        u"I"_s);
        return;
    }
    novosTipos_.clear();
    TfrmRegistroComercial::actNovoExecute();
    registroMudou();
    mostraTipos();
}

// Starts the edit with empty password edits, which stand for keeping the stored passwords, and
// with no pending types.
void TfrmParamUnilever::actAlterarExecute()
{
    novosTipos_.clear();
    edtSenhaApi->clear();
    edtSenhaWs->clear();
    TfrmRegistroComercial::actAlterarExecute();
    registroMudou();
    mostraTipos();
}

// The pending types go before the redraw, so that the grid again shows just what is stored.
void TfrmParamUnilever::actCancelarExecute()
{
    novosTipos_.clear();
    TfrmRegistroComercial::actCancelarExecute();
    registroMudou();
    mostraTipos();
}

// Replaces the base form's save, because the passwords and the pending types are not in its
// dataset. An error or a refusal returns early with novosTipos_ and the password edits untouched,
// so the user can correct the input and save again.
void TfrmParamUnilever::actSalvarExecute()
{
    if (!editando())
        return;
    db::Dataset &r = registros();
    integrations::EdicaoUnilever e;
    for (const QString &c : integrations::ColunasParametrosUnilever())
        e.campos.insert(c, r.FieldByName(c).Value());
    e.senhaApi = edtSenhaApi->text();
    e.senhaWs = edtSenhaWs->text();
    e.novosTipos = novosTipos_;
    integrations::RecusaUnilever recusa;
    try {
        recusa = integrations::GravaParametrosUnilever(conexao(), e);
    } catch (const Error &erro) {
        MensagemSistema(u"Erro na gravação dos Parâmetros.\r\rMsg Original.: "_s + erro.message(),
                        u"I"_s);
        return;
    }
    if (!recusa.aceita()) {
        // The row stays in edit with what was typed.
        mostraRecusa({recusa.mensagem, recusa.campo, recusa.tipo});
        return;
    }
    // These types are stored now; left in the list, they would be appended a second time by
    // mostraTipos below.
    novosTipos_.clear();
    // The values are already written, so the dataset's own edit is discarded and the row read
    // again. The base version is named explicitly because this class's override would redraw
    // before the dataset is reopened.
    TfrmRegistroComercial::actCancelarExecute();
    r.Close();
    r.Open();
    registroMudou();
    mostraTipos();
    setStatus(u"Gravado"_s);
}

// Leads a refusal that names a password column to its edit. Those two edits are not created
// through addText with a column name, so they are matched here; other names go to the base.
QWidget *TfrmParamUnilever::controlForField(const QString &fieldName) const
{
    if (fieldName == u"EXT_API_SENHA"_s)
        return edtSenhaApi;
    if (fieldName == u"EXT_WS_SENHA"_s)
        return edtSenhaWs;
    return TfrmRegistroComercial::controlForField(fieldName);
}

} // namespace tarvo::commercial

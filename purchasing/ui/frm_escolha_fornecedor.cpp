/*
 * Builds the supplier choice window on a two-grid template and runs the choice from batch number
 * to confirmation. Leaving the batch edit or using its search sets lote_ and filial_, from which
 * both quotation lists are read with the same query under different flags; the item grid follows
 * the upper list's current row. Moving a quotation writes its flag and reads both lists again, so
 * the grids show what the database holds. Saving passes through confirmation, validity, reason and
 * password before anything is written. Whether the user is an authoriser or a buyer is settled
 * once, in the constructor, and decides which quotations are listed and which password is asked.
 */
#include "purchasing/ui/frm_escolha_fornecedor.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/aprovacao_pedido_compra.h"
#include "purchasing/cotacao.h"
#include "purchasing/credencial_senha.h"
#include "purchasing/ui/frm_cons_lote_cota.h"

#include <QAction>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QGroupBox>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace tarvo::purchasing {

namespace {

// Decodes the literal as UTF-8, so captions with accents come out whole as long as the source is
// saved in that encoding.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Columns shared by the upper and lower grids, as field name and caption. DESC_FORN and DESC_FRETE
// are calculated fields declared in preparaListas, so renaming one means changing both places.
QList<db::DatasetModel::Column> colunasCotacao()
{
    QList<db::DatasetModel::Column> c;
    for (const auto &[campo, titulo] : QList<QPair<const char *, const char *>>{
             {"COD_COTACAO", "Cód. Cotação"}, {"COD_FORN", "Cód. Forn."},
             {"DESC_FORN", "Fornecedor"}, {"DATA_CADASTRO", "Data de Cadastro"},
             {"DATA_VALIDADE", "Data Validade"}, {"DATA_PREV_ENTREGA", "Dt. Prev. Entrega"},
             {"VR_TOTAL", "Vr. Total"}, {"VR_FRETE", "Vr. Frete"},
             {"DESC_FRETE", "Frete por conta"}, {"VR_DESCONTO", "Vr. Desconto"},
             {"VR_EMBALAGEM", "Vr. Embalagem"}, {"VR_IPI", "Vr. IPI"}, {"VR_ICMS", "Vr. ICMS"},
             {"VR_ICMS_ST", "Vr. ICMS ST"}, {"VR_PIS", "Vr. PIS"}, {"VR_COFINS", "Vr. COFINS"},
             {"VR_TOTAL_IMPOSTO", "Vr. Total Imposto"}, {"VR_TOTAL_LIQ", "Vr. Total Líquido"},
             {"VR_TOTAL_DIFER", "Vr. Total Diferença"}, {"DESC_CPG", "Condição de Pagamento"}})
        c << db::DatasetModel::Column{S(campo), S(titulo)};
    return c;
}

// Draws a row by a date or flag column: navy for validity today, red for expired or cancelled.
class CoresLinha : public QIdentityProxyModel {
public:
    // The source model is not owned; `pai` owns the proxy. `cor` is asked again whenever a cell's
    // text colour is wanted, so it must be cheap and must not outlive what it captures.
    CoresLinha(QAbstractItemModel *fonte, std::function<QColor(int linha)> cor, QObject *pai)
        : QIdentityProxyModel(pai), cor_(std::move(cor))
    {
        setSourceModel(fonte);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // An identity proxy keeps the source's row numbers, so index.row() can go straight to the
        // colour function. Other roles pass through unchanged.
        if (role == Qt::ForegroundRole && index.isValid())
            return cor_(index.row());
        return QIdentityProxyModel::data(index, role);
    }

private:
    std::function<QColor(int)> cor_;
};

// Reads the logged-in user from the application context at the moment of the call; nothing is kept
// in the window.
UsuarioCotacao usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return {user.userCode, user.name};
}

} // namespace

// Reuses the template's two grids and adds batch, reason and password boxes on top and the item
// grid below. The order matters in places: the lists are prepared, then given to the grids, then
// their models are wrapped for colour. The user's role comes last, since it may disable widgets
// made earlier.
TfrmEscolhaFornecedor::TfrmEscolhaFornecedor(db::Database &db, QWidget *parent)
    : TfrmTempGridToGrid(parent), db_(db), dm_(db), disponiveis_(db), escolhida_(db), itens_(db)
{
    setObjectName(S("frmEscolhaFornecedor"));
    setWindowTitle(S(":: Escolha do Fornecedor ::"));
    lblGridSup->setText(S("Cotações Disponíveis"));
    lblGridInf->setText(S("Cotação Escolhida"));
    for (QWidget *w : std::initializer_list<QWidget *>{spbTdsBaixo, spbTdsCima, mskDtIni, mskDtFim,
                                                       spbPesquisar})
        w->hide();
    // These labels are reached by object name, and one that is not found is skipped.
    for (const char *nome : {"lblDtIni", "lblDtFim"})
        if (auto *l = findChild<QLabel *>(QLatin1String(nome)))
            l->hide();
    // The row colours compare validity with the server's date, read once here, so a wrong
    // workstation clock does not change them.
    hoje_ = db_.serverDateTime().date();

    auto *topo = new QHBoxLayout;
    grbLote = new QGroupBox(S("Lote de Cotação"), this);
    grbLote->setObjectName(S("grbLote"));
    auto *linhaLote = new QHBoxLayout(grbLote);
    edtLote = new QLineEdit(grbLote);
    edtLote->setObjectName(S("edtLote"));
    // Digits or nothing: an empty edit is acceptable too, and CarregaLoteEscolha treats it as a
    // request to search.
    edtLote->setValidator(new QRegularExpressionValidator(QRegularExpression(S("\\d*")), edtLote));
    btnPesquisaLote = new QPushButton(S("..."), grbLote);
    btnPesquisaLote->setObjectName(S("btnPesquisaLote"));
    btnPesquisaLote->setMaximumWidth(30);
    edtFilial = new QLineEdit(grbLote);
    edtFilial->setObjectName(S("edtFilial"));
    edtFilial->setReadOnly(true);
    linhaLote->addWidget(edtLote);
    linhaLote->addWidget(btnPesquisaLote);
    linhaLote->addWidget(new QLabel(S("Filial"), grbLote));
    linhaLote->addWidget(edtFilial);
    topo->addWidget(grbLote);
    grbMotivo = new QGroupBox(S("Motivo da Escolha"), this);
    grbMotivo->setObjectName(S("grbMotivo"));
    auto *linhaMotivo = new QHBoxLayout(grbMotivo);
    edtMotivo = new QLineEdit(grbMotivo);
    edtMotivo->setObjectName(S("edtMotivo"));
    edtMotivo->setMaxLength(120);
    linhaMotivo->addWidget(edtMotivo);
    topo->addWidget(grbMotivo, 1);
    grbSenha = new QGroupBox(S("Comprador"), this);
    grbSenha->setObjectName(S("grbSenha"));
    auto *linhaSenha = new QHBoxLayout(grbSenha);
    edtNome = new QLineEdit(grbSenha);
    edtNome->setObjectName(S("edtNome"));
    edtNome->setReadOnly(true);
    edtSenha = new QLineEdit(grbSenha);
    edtSenha->setObjectName(S("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    btnSalvar = new QPushButton(S("Salvar"), grbSenha);
    btnSalvar->setObjectName(S("btnSalvar"));
    linhaSenha->addWidget(edtNome);
    linhaSenha->addWidget(new QLabel(S("Senha"), grbSenha));
    linhaSenha->addWidget(edtSenha);
    linhaSenha->addWidget(btnSalvar);
    topo->addWidget(grbSenha);
    // Relies on the template's own layout being a QVBoxLayout, as the result of the cast is used
    // directly. Index 0 puts the new boxes above the grids.
    auto *principal = qobject_cast<QVBoxLayout *>(layout());
    principal->insertLayout(0, topo);
    // Reason and passwords are typed in upper case.
    for (QLineEdit *e : {edtMotivo, edtSenha})
        connect(e, &QLineEdit::textEdited, this, [e](const QString &texto) {
            // setText moves the cursor to the end, so its position is saved and put back; without
            // that, a letter typed in the middle of a word would send the next one to the end.
            // textEdited is not emitted by setText, so this does not call itself.
            const int cursor = e->cursorPosition();
            e->setText(texto.toUpper());
            e->setCursorPosition(cursor);
        });

    dbgItens = new QTableView(this);
    dbgItens->setObjectName(S("dbgItens"));
    auto *modeloItens = new db::DatasetModel(&itens_, this);
    modeloItens->setReadOnly(true);
    modeloItens->setColumns({{S("ITEM"), S("Item")}, {S("COD_PROD"), S("Cód. Prod.")},
                             {S("DESCRICAO"), S("Produto")}, {S("UNID"), S("Unid.")},
                             {S("QTD"), S("Qtd.")}, {S("VR_UNIT"), S("Vr. Unitário")},
                             {S("VR_TOTAL"), S("Vr. Total")},
                             {S("VR_TOTAL_IMPOSTO"), S("Vr. Total Imposto")},
                             {S("VR_LIQXQTD"), S("Vr. Líq. x Qtd.")},
                             {S("VR_LIQ_TOTAL"), S("Vr. Líq. Total")},
                             {S("CANCELADO"), S("Cancelado")},
                             {S("MOTIVO_CANC_ITEM"), S("Motivo Cancelamento")}});
    // Cancelled items are drawn in red. The column is found by field name and the plain value is
    // read through EditRole, so reordering the columns above does not affect the test.
    dbgItens->setModel(new CoresLinha(
        modeloItens,
        [modeloItens](int linha) {
            const int col = modeloItens->columnOf(S("CANCELADO"));
            const bool cancelado =
                modeloItens->data(modeloItens->index(linha, col), Qt::EditRole).toString() ==
                S("S");
            return cancelado ? QColor(Qt::red) : QColor(Qt::black);
        },
        this));
    // Placed right after the lower grid, with a stretch of 1 so that it takes its share of the
    // height.
    principal->insertWidget(principal->indexOf(dbGridMainInf) + 1, dbgItens, 1);

    // Declares the calculated fields before the lists reach the grids and before
    // CarregaCotacoesLote first opens them.
    preparaListas();
    setDatasets(&disponiveis_, &escolhida_);
    for (QTableView *grade : {dbGridMainSup, dbGridMainInf}) {
        // The cast has to come before setModel below: once the grid holds a CoresLinha, its model
        // is no longer a DatasetModel and the cast would give null.
        auto *modelo = qobject_cast<db::DatasetModel *>(grade->model());
        modelo->setColumns(colunasCotacao());
        modelo->setReadOnly(true);
        grade->setModel(new CoresLinha(
            modelo,
            [this, modelo](int linha) {
                const QDate validade =
                    modelo
                        ->data(modelo->index(linha, modelo->columnOf(S("DATA_VALIDADE"))),
                               Qt::EditRole)
                        .toDateTime()
                        .date();
                // The time of day was dropped by date(), so a quotation valid until today counts
                // as today's whatever its hour. With hoje_ at 10 May, a validity of 10 May is
                // navy, 9 May red and 11 May black.
                return validade == hoje_  ? QColor(Qt::darkBlue)
                       : validade < hoje_ ? QColor(Qt::red)
                                          : QColor(Qt::black);
            },
            this));
    }
    // Keeps the item grid on the upper list's current quotation as the user moves through it.
    disponiveis_.AfterScroll = [this](db::Dataset &) { abreItens(); };

    actSalvar = new QAction(S("Salvar"), this);
    actSalvar->setObjectName(S("actSalvar"));
    tlbButton->insertAction(actAjuda, actSalvar);
    connect(actSalvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    // The button only triggers the action, so toolbar and button share one path into
    // actSalvarExecute.
    connect(btnSalvar, &QPushButton::clicked, actSalvar, &QAction::trigger);
    // Lets eventFilter see the edit losing focus, which is what loads a typed batch.
    edtLote->installEventFilter(this);
    connect(btnPesquisaLote, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            TfrmConsLoteCota consulta(db_, dm_, this);
            consulta.SetTag(1);
            consulta.ShowModal();
            // The search window works on this form's own dm_ and leaves its result there; a closed
            // or empty dataset means that nothing was chosen.
            db::Dataset &l = dm_.adodtsConsLoteCota;
            const bool escolheu = l.Active() && !l.IsEmpty();
            // "0" stands for no batch. With a real number in the edit, the call below loads the
            // batch instead of opening the search again.
            edtLote->setText(escolheu ? l.FieldByName(S("COD_LOTE_COTA")).AsString() : S("0"));
            if (escolheu)
                CarregaLoteEscolha();
            else
                fechaGrades();
        });
    });

    const UsuarioCotacao usuario = usuarioAtual();
    // A user may be authoriser, buyer, both or neither. Being an authoriser wins: someone who is
    // both is shown as "Autorizador", sees every buyer's quotations and gives the authoriser's
    // password. comprador_ is still filled in for that user and stays 0 for one who is no buyer.
    const AutorizadorUsuario aut = AutorizadorDoUsuario(db_, db::currentCompany(), usuario.codUser);
    dm_.VerificaComprador(db::currentCompany(), usuario.codUser);
    const bool comprador = !dm_.adodtsVerifComprador.IsEmpty();
    if (comprador)
        comprador_ = dm_.adodtsVerifComprador.FieldByName(S("COD_COMPRADOR")).AsInteger();
    autorizador_ = aut.encontrado;
    if (!aut.encontrado && !comprador) {
        MensagemSistema(S("Seu usuário não possui privilégios de comprador e/ou autorizador!\r"
                          "Operações do formulário serão desabilitadas."),
                        S("E"));
        // The window still opens, but batch, reason, password and the move buttons are switched
        // off. The action is disabled separately because it also sits on the toolbar, outside
        // these boxes.
        for (QWidget *w : std::initializer_list<QWidget *>{grbLote, grbMotivo, grbSenha, spbBaixo,
                                                           spbCima})
            w->setEnabled(false);
        actSalvar->setEnabled(false);
    } else if (aut.encontrado) {
        grbSenha->setTitle(S("Autorizador"));
        edtNome->setText(aut.nome);
    } else {
        // This branch is reached by buyers alone, so the dataset has a row to read the name from.
        edtNome->setText(dm_.adodtsVerifComprador.FieldByName(S("NOME")).AsString());
    }
}

// Members are destroyed in reverse order, itens_ before disponiveis_, so a scroll event during the
// teardown would run abreItens on a dataset already gone. The callbacks are therefore dropped
// first, and the template's grids let go of both lists while these still exist.
TfrmEscolhaFornecedor::~TfrmEscolhaFornecedor()
{
    disponiveis_.AfterScroll = nullptr;
    disponiveis_.OnCalcFields = nullptr;
    escolhida_.OnCalcFields = nullptr;
    setDatasets(nullptr, nullptr);
}

// Adds the supplier name and freight text to both lists as calculated fields, filled in row by
// row.
void TfrmEscolhaFornecedor::preparaListas()
{
    // The supplier by the user's display preference: trade name at 0, company name otherwise.
    const bool razao =
        db_.scalar(S("SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                   {db::currentCompany(), usuarioAtual().codUser})
            .toInt() != 0;
    for (db::Dataset *lista : {&disponiveis_, &escolhida_}) {
        lista->addCalculatedText("DESC_FORN", 60);
        lista->addCalculatedText("DESC_FRETE", 20);
        // `razao` is captured by value because the callback runs long after this method has
        // returned. The preference is thus read once, when the window is built.
        lista->OnCalcFields = [razao](db::Dataset &d) {
            d.FieldByName(S("DESC_FORN"))
                .SetValue(d.FieldByName(razao ? S("RAZAO_SOCIAL") : S("FANTASIA")).AsString());
            const db::Field &frete = d.FieldByName(S("FRETE_POR_CONTA"));
            QString texto;
            // A null freight code, or one not listed here such as 3, gives an empty text; 9 gives
            // "9-Sem Frete".
            if (!frete.IsNull())
                switch (frete.AsInteger()) {
                case 0: texto = S("0-Fornecedor"); break;
                case 1: texto = S("1-Cliente"); break;
                case 2: texto = S("2-Terceiros"); break;
                case 9: texto = S("9-Sem Frete"); break;
                default: break;
                }
            d.FieldByName(S("DESC_FRETE")).SetValue(texto);
        };
    }
}

// Empties the three grids and forgets the batch. edtLote keeps its text, so a refused number stays
// there to be corrected.
void TfrmEscolhaFornecedor::fechaGrades()
{
    disponiveis_.Close();
    escolhida_.Close();
    itens_.Close();
    lote_ = 0;
    filial_ = 0;
    edtFilial->clear();
}

// Loads the batch typed in the edit: clears what is on screen, looks up the batch's branch for
// this user and, if there is one, fills both lists.
void TfrmEscolhaFornecedor::CarregaLoteEscolha()
{
    const QString texto = edtLote->text().trimmed();
    // A search left without a choice writes "0", so an empty edit and "0" both count as no batch
    // and open the search.
    if (texto.isEmpty() || texto == QLatin1String("0")) {
        TfrmConsLoteCota consulta(db_, dm_, this);
        consulta.ShowModal();
        db::Dataset &l = dm_.adodtsConsLoteCota;
        const bool escolheu = l.Active() && !l.IsEmpty();
        edtLote->setText(escolheu ? l.FieldByName(S("COD_LOTE_COTA")).AsString() : S("0"));
        if (!escolheu)
            fechaGrades();
        return;
    }
    // Closed before the lookup, so that a batch that is refused does not leave the previous one's
    // quotations on screen.
    fechaGrades();
    const std::optional<int> filial = FilialLoteParaEscolha(
        db_, db::currentCompany(), texto.toInt(), comprador_, usuarioAtual().codUser);
    // No branch means that the batch cannot be used by this user; focus goes back to the edit for
    // another number.
    if (!filial) {
        MensagemSistema(msgLoteNaoEncontrado(), S("I"));
        edtLote->setFocus();
        return;
    }
    // Both are set before CarregaCotacoesLote, which reads the batch and branch from these fields
    // and not from the edits.
    lote_ = texto.toInt();
    filial_ = *filial;
    edtFilial->setText(QString::number(filial_));
    CarregaCotacoesLote();
}

// Reads both lists again for lote_ and filial_. They differ in the flag alone, so a quotation
// whose flag has just changed leaves one grid and turns up in the other.
void TfrmEscolhaFornecedor::CarregaCotacoesLote()
{
    // An authoriser sees every buyer's quotations of the batch.
    const int comprador = autorizador_ ? 0 : comprador_;
    for (auto [lista, flag] : {std::pair{&disponiveis_, int(CotacaoValida)},
                               std::pair{&escolhida_, int(CotacaoEmEscolha)}}) {
        QVariantList valores;
        lista->Close();
        // SqlCotacoesLote returns the text and fills `valores` to match it, so it has to run
        // before setParams. The list is declared inside the loop, so the second query does not
        // inherit the first one's values.
        lista->setSql(SqlCotacoesLote(db_, db::currentCompany(), filial_, lote_, flag, comprador,
                                      valores));
        lista->setParams(valores);
        lista->Open();
    }
    // Called outright so that the item grid is also emptied when the upper list comes back with no
    // rows.
    abreItens();
}

// Shows the items of the upper list's current quotation; the one in the lower grid does not take
// part. Closing first leaves the item grid empty when there is no current quotation.
void TfrmEscolhaFornecedor::abreItens()
{
    itens_.Close();
    if (!disponiveis_.Active() || disponiveis_.IsEmpty())
        return;
    // The left join keeps an item whose product record is missing, with an empty description.
    itens_.setSql(S("SELECT I.*, P.DESCRICAO FROM CC_COTACAO_ITEM I LEFT JOIN CE_PRODUTOS P ON "
                    "P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD WHERE I.COD_EMP = ? AND "
                    "I.COD_COTACAO = ? ORDER BY I.ITEM"));
    itens_.setParams(
        {db::currentCompany(), disponiveis_.FieldByName(S("COD_COTACAO")).AsInteger()});
    itens_.Open();
}

// Changes the flag of the current quotation and reloads both lists instead of moving rows between
// grids. With 101 and 102 above and nothing below, moving 102 down flags it CotacaoEmEscolha, and
// the reload gives 101 above and 102 below. Moving it up sets CotacaoValida again.
void TfrmEscolhaFornecedor::MoveRegistros(Movimento movimento)
{
    const int empresa = db::currentCompany();
    if (movimento == Movimento::Baixo) {
        // Tested against the lower grid as last loaded.
        if (escolhida_.Active() && !escolhida_.IsEmpty()) {
            MensagemSistema(S("Somente uma cotação pode ser escolhida. Se for escolha parcial,\r"
                              "finalize a escolha corrente e prossiga à próxima."),
                            S("I"));
            return;
        }
        const int cotacao = disponiveis_.FieldByName(S("COD_COTACAO")).AsInteger();
        // Validity is asked of the database at the moment of the move, not taken from the row's
        // colour. An empty text means that the quotation may go on; otherwise it is the message to
        // show.
        if (const QString vencida = VerificaValidadeCotacao(db_, empresa, cotacao);
            !vencida.isEmpty()) {
            MensagemSistema(vencida, S("I"));
            return;
        }
        AtualizaFlagCotacao(db_, empresa, cotacao, CotacaoEmEscolha);
    } else if (movimento == Movimento::Cima) {
        AtualizaFlagCotacao(db_, empresa, escolhida_.FieldByName(S("COD_COTACAO")).AsInteger(),
                            CotacaoValida);
    }
    CarregaCotacoesLote();
}

// Runs the checks from cheapest to last: confirmation, a quotation in choice, validity, reason,
// password. A check that fails returns before ConfirmaEscolhaFornecedor, so a refusal changes
// nothing in the database.
void TfrmEscolhaFornecedor::actSalvarExecute()
{
    if (!ConfirmacaoSistema(S("Esta operação não possui estorno.\rConfirma escolha do "
                              "fornecedor?"),
                            S("N")))
        return;
    const int empresa = db::currentCompany();
    const bool temEscolha = escolhida_.Active() && !escolhida_.IsEmpty();
    const int cotacao = temEscolha ? escolhida_.FieldByName(S("COD_COTACAO")).AsInteger() : 0;
    if (!temEscolha) {
        // Nothing in choice: the validity check names no quotation.
        MensagemSistema(S("Cotação  está vencida. Operação cancelada!"), S("I"));
        return;
    }
    // Checked again although MoveRegistros did so, because the quotation may have been put in
    // choice on an earlier day.
    if (const QString vencida = VerificaValidadeCotacao(db_, empresa, cotacao);
        !vencida.isEmpty()) {
        MensagemSistema(vencida, S("I"));
        return;
    }
    if (const QString erro = ValidaMotivoEscolha(edtMotivo->text()); !erro.isEmpty()) {
        MensagemSistema(erro, S("I"));
        edtMotivo->setFocus();
        return;
    }
    const UsuarioCotacao usuario = usuarioAtual();
    // An authoriser's password is checked by its own function; a buyer's is compared with the one
    // on the active buyer record of this company and user.
    const bool confere =
        autorizador_
            ? ConfereSenhaAutorizador(db_, empresa, usuario.codUser, edtSenha->text())
            : ConfereSenha(edtSenha->text(),
                           db_.scalar(S("SELECT SENHA FROM CC_COMPRADOR WHERE COD_EMP = ? AND "
                                        "COD_USER = ? AND ATIVO = 'S'"),
                                      {empresa, usuario.codUser})
                               .toString());
    if (!confere) {
        MensagemSistema(S("Senha incorreta!"), S("E"));
        // Just the password is cleared, so the reason does not have to be typed again.
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }
    const ResultadoEscolha r =
        ConfirmaEscolhaFornecedor(db_, empresa, cotacao, edtMotivo->text(), usuario);
    // On an error the lists and edits stay as they are, ready for another try.
    if (!r.erro.isEmpty()) {
        MensagemSistema(r.erro, S("E"));
        return;
    }
    MensagemSistema(S("Escolha do Fornecedor realizada com sucesso!"), S("I"));
    // The batch is closed and the edits emptied, so the next choice starts from a new number, a
    // further partial choice from the same batch included.
    fechaGrades();
    for (QLineEdit *e : {edtMotivo, edtSenha, edtLote})
        e->clear();
}

// Loads the batch when the user leaves edtLote by Tab, Shift+Tab or mouse. Other reasons are
// ignored on purpose: a message box or the search window taking focus would otherwise start the
// load again from within itself.
bool TfrmEscolhaFornecedor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtLote && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
            motivo == Qt::MouseFocusReason)
            ui::guarded([this] { CarregaLoteEscolha(); });
    }
    // The event is passed on, so the edit still handles its own loss of focus after the load.
    return TfrmTempGridToGrid::eventFilter(watched, event);
}

} // namespace tarvo::purchasing

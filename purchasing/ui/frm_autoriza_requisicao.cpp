/*
 * Moves one branch's requisitions between situations in two steps, a provisional move and a
 * confirmed save. The two situation boxes drive everything: their positions are turned into status
 * values that fill the upper and lower lists, and the same positions choose the rules, the
 * question and the need for a reason. Lists are not edited in memory: each move or save writes to
 * the database and then reads both lists again. Scrolling either list loads its lines into the
 * shared item grid. A user without an authoriser record gets the window with its working controls
 * disabled.
 */
#include "purchasing/ui/frm_autoriza_requisicao.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/autorizacao_requisicao.h"
#include "purchasing/pedido_compra_regras.h"
#include "receipt/tdm_compras2.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

// The literals carry accented Portuguese text, so they are decoded as UTF-8; a Latin-1 conversion
// would garble words such as "Requisição".
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The names must match fields of the datasets opened by abre: TIPO is the calculated field added
// in the constructor, the others come from its SELECT. The list is built on the first call and
// shared by both grids afterwards.
const QList<db::DatasetModel::Column> &colunasRequisicao()
{
    static const QList<db::DatasetModel::Column> colunas{
        {S("COD_REQ"), S("Requisição")},
        {S("TIPO"), S("Tipo")},
        {S("DATA_CADASTRO"), S("Data de cadastro")},
        {S("USUARIO_CADASTRO"), S("Requisitante")},
        {S("OBS"), S("Observação")},
    };
    return colunas;
}

const QList<db::DatasetModel::Column> &colunasItens()
{
    static const QList<db::DatasetModel::Column> colunas{
        {S("ITEM"), S("Item")},
        {S("COD_PROD_EXIB"), S("Cód. Prod.")},
        {S("DESCRICAO"), S("Descrição")},
        {S("UNID"), S("Unid.")},
        {S("QTD"), S("Quantidade")},
        {S("DIAS_P_ENTREGA"), S("Dias P/Entrega")},
        {S("QUALIDADE_DESC"), S("Suj. Controle Qualidade")},
        {S("PRIORIDADE_DESC"), S("Prioridade")},
        {S("FINALIDADE_DESC"), S("Finalidade")},
        {S("COTACAO_DESC"), S("Cotação")},
        {S("ID_CENTRO_CUSTO"), S("ID")},
        {S("CENTRO_CUSTO"), S("Centro de Custo")},
        {S("OBS"), S("Observação")},
        {S("DATA_CANCELAMENTO"), S("Data de Cancelamento")},
        {S("USUARIO_CANCELAMENTO"), S("Usuário de Cancelamento")},
        {S("MOTIVO_CANCELAMENTO"), S("Motivo do Cancelamento")},
    };
    return colunas;
}

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace

// The order of the steps matters: the lists get their calculated field and scroll handlers before
// setDatasets hands them to the grids, and the authoriser check comes last because it disables
// controls created above.
TfrmAutorizaRequisicao::TfrmAutorizaRequisicao(db::Database &db, QWidget *parent)
    : TfrmTempGridToGrid(parent), db_(db), dm_(db), filiais_(db), atual_(db), para_(db)
{
    setObjectName(S("frmAutorizaRequisicao"));
    setWindowTitle(S(":: Requisições Não Processadas ::"));
    lblGridSup->setText(S("Situação Atual"));
    lblGridInf->setText(S("Para situação de"));
    atual_.setName(S("adodtsSituacaoAtual"));
    para_.setName(S("adodtsParaSituacao"));
    for (db::Dataset *lista : {&atual_, &para_}) {
        lista->addCalculatedText("TIPO", 12);
        // An AUTO_MANUAL of "A" shows as "Automático"; anything else, an empty value included,
        // shows as "Manual".
        lista->OnCalcFields = [](db::Dataset &d) {
            const QString tipo = d.FieldByName(S("AUTO_MANUAL")).AsString();
            d.FieldByName(S("TIPO")).SetValue(tipo == QLatin1String("A") ? S("Automático")
                                                                         : S("Manual"));
        };
    }

    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel(S("Filial"), this), 0, 0);
    dblckFilial = new QComboBox(this);
    dblckFilial->setObjectName(S("dblckFilial"));
    dblckFilial->setMinimumWidth(220);
    topo->addWidget(dblckFilial, 1, 0);
    topo->addWidget(new QLabel(S("Situação Atual"), this), 0, 1);
    cbbSituacaoAtual = new QComboBox(this);
    cbbSituacaoAtual->setObjectName(S("cbbSituacaoAtual"));
    // The position in the box is the value passed to the rules, so the order is part of the
    // contract. "Aprovada" is position 1 here but position 0 in cbbParaSituacao, so the two
    // indices can't be compared directly.
    cbbSituacaoAtual->addItems({S("Aguardando aprovação"), S("Aprovada"), S("Não aprovada")});
    topo->addWidget(cbbSituacaoAtual, 1, 1);
    topo->addWidget(new QLabel(S("Para situação de"), this), 0, 2);
    cbbParaSituacao = new QComboBox(this);
    cbbParaSituacao->setObjectName(S("cbbParaSituacao"));
    // These positions also pick the question in actSalvarExecute and decide there whether a reason
    // is asked: 0 approves, 1 refuses, 2 cancels.
    cbbParaSituacao->addItems({S("Aprovada"), S("Não aprovada"), S("Cancelada")});
    topo->addWidget(cbbParaSituacao, 1, 2);
    auto *autorizador = new QGroupBox(S("Autorizador"), this);
    autorizador->setObjectName(S("grbAutorizador"));
    auto *linha = new QHBoxLayout(autorizador);
    edtAutorizador = new QLineEdit(autorizador);
    edtAutorizador->setObjectName(S("edtAutorizador"));
    edtAutorizador->setReadOnly(true);
    linha->addWidget(edtAutorizador);
    linha->addWidget(new QLabel(S("Senha"), autorizador));
    edtSenha = new QLineEdit(autorizador);
    edtSenha->setObjectName(S("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    // textEdited fires for typing and not for setText, so rewriting the text here does not call
    // the handler again. setText sends the cursor to the end, hence the saved position: without
    // it, a letter inserted in the middle would throw the user to the end of the password.
    connect(edtSenha, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const int cursor = edtSenha->cursorPosition();
        edtSenha->setText(texto.toUpper());
        edtSenha->setCursorPosition(cursor);
    });
    linha->addWidget(edtSenha);
    topo->addWidget(autorizador, 0, 3, 2, 1);
    // The filter row goes in above what the base window has already laid out, which relies on the
    // base layout being a QVBoxLayout.
    auto *pagina = qobject_cast<QVBoxLayout *>(layout());
    pagina->insertLayout(0, topo);

    // The lines of the requisition chosen in either list, read only.
    auto *dbgItens = new QTableView(this);
    dbgItens->setObjectName(S("dbgItens"));
    auto *modelo = new db::DatasetModel(&dm_.adodtsReq_Item, dbgItens);
    modelo->setColumns(colunasItens());
    modelo->setReadOnly(true);
    dbgItens->setModel(modelo);
    dbgItens->verticalHeader()->setVisible(false);
    dbgItens->setMinimumHeight(60);
    pagina->addWidget(dbgItens);
    // Both lists feed the same item grid, so it shows the lines of whichever list was scrolled
    // last.
    atual_.AfterScroll = [this](db::Dataset &d) { abreItens(d); };
    para_.AfterScroll = [this](db::Dataset &d) { abreItens(d); };

    actSalvar = new QAction(S("Salvar"), this);
    actSalvar->setObjectName(S("actSalvar"));
    actSalvar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    tlbButton->insertAction(actAjuda, actSalvar);
    connect(actSalvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    // Whatever already connects this action to the window is dropped first, so that one trigger
    // runs the search once, through the guarded call below.
    disconnect(actLocalizar, nullptr, this, nullptr);
    connect(actLocalizar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actLocalizarExecute(); }); });
    // activated comes from a choice made by the user, not from setCurrentIndex. The upper list
    // does not depend on the target, so the lower one alone is read again, and not before a first
    // search has opened it.
    connect(cbbParaSituacao, &QComboBox::activated, this, [this] {
        ui::guarded([this] {
            if (para_.Active() && filial() > 0 && ValidaSituacoes())
                abre(para_, StatusTransitorio(cbbParaSituacao->currentIndex()));
        });
    });

    dm_.AbreFiliaisUsuario(0, filiais_);
    for (filiais_.First(); !filiais_.Eof(); filiais_.Next())
        dblckFilial->addItem(filiais_.FieldByName(S("FILIAL")).AsString(),
                             filiais_.FieldByName(S("COD_DIV")).AsInteger());
    // Adding the first item to an empty box selects it; clearing the selection makes filial()
    // return 0, and actLocalizarExecute then insists on an explicit choice.
    dblckFilial->setCurrentIndex(-1);
    setDatasets(&atual_, &para_);
    // The columns go to the models the grids hold at this point, so this must come after
    // setDatasets.
    for (QTableView *grade : {dbGridMainSup, dbGridMainInf})
        qobject_cast<db::DatasetModel *>(grade->model())->setColumns(colunasRequisicao());

    aut_ = AutorizadorDoUsuario(db_, db::currentCompany(), usuarioAtual());
    if (!aut_.encontrado) {
        MensagemSistema(S("Seu usuário não possui privilégios de autorizador!\nOperações do "
                          "formulário serão desabilitadas."),
                        S("E"));
        for (QWidget *w :
             std::initializer_list<QWidget *>{spbPesquisar, cbbSituacaoAtual, cbbParaSituacao,
                                              spbBaixo, spbCima, spbTdsBaixo, spbTdsCima})
            w->setEnabled(false);
        // Disabling the action also switches off its Ctrl+S shortcut, so the save can't be reached
        // from the keyboard.
        actSalvar->setEnabled(false);
        actLocalizar->setEnabled(false);
    } else {
        edtAutorizador->setText(aut_.nome);
    }
}

// The lists are members and are destroyed before the base window, so the grids are detached from
// them here. The handlers capture this window and are cleared first, so that detaching can't call
// back into it.
TfrmAutorizaRequisicao::~TfrmAutorizaRequisicao()
{
    atual_.AfterScroll = nullptr;
    para_.AfterScroll = nullptr;
    setDatasets(nullptr, nullptr);
}

// 0 stands for no branch chosen; callers test for a value above 0 before querying.
int TfrmAutorizaRequisicao::filial() const
{
    return dblckFilial->currentIndex() < 0 ? 0 : dblckFilial->currentData().toInt();
}

// The free function of the same name holds the rule and returns the refusal text, empty when the
// pair of situations is allowed. The namespace qualifier is needed because this method hides that
// function. Search, move and save all pass through here first.
bool TfrmAutorizaRequisicao::ValidaSituacoes()
{
    const QString recusa = purchasing::ValidaSituacoes(cbbSituacaoAtual->currentIndex(),
                                                       cbbParaSituacao->currentIndex());
    if (recusa.isEmpty())
        return true;
    MensagemSistema(recusa, S("E"));
    cbbParaSituacao->setFocus();
    return false;
}

// The checks run in order (situations, the base window's own, the branch) and the first failure
// stops the search with both lists left as they were.
bool TfrmAutorizaRequisicao::actLocalizarExecute()
{
    if (!ValidaSituacoes() || !TfrmTempGridToGrid::actLocalizarExecute())
        return false;
    if (filial() <= 0) {
        MensagemSistema(S("Informe a filial!"), S("I"));
        dblckFilial->setFocus();
        return false;
    }
    AbreListas();
    return true;
}

void TfrmAutorizaRequisicao::abre(db::Dataset &lista, int status)
{
    QString sql = S("SELECT COD_EMP, COD_DIV, COD_REQ, AUTO_MANUAL, DATA, DATA_CADASTRO, "
                    "USUARIO_CADASTRO, OBS FROM CC_REQUISICAO WHERE COD_EMP = ? AND COD_DIV = ? "
                    "AND STATUS = ?");
    // The values follow the order of the question marks: company, branch, status, then the two
    // dates if they are added.
    QVariantList valores{db::currentCompany(), filial(), status};
    const QDate inicio = DataDigitada(mskDtIni->text());
    const QDate fim = DataDigitada(mskDtFim->text());
    // The period applies when both dates are valid; with one missing, the list is not limited by
    // date. The upper bound is the start of the day after: for 01/03 to 31/03 the test is DATA <
    // 01/04 00:00, so a requisition of 31/03 at 18:30 is still included.
    if (inicio.isValid() && fim.isValid()) {
        sql += S(" AND DATA >= ? AND DATA < ?");
        valores << QDateTime(inicio, QTime(0, 0)) << QDateTime(fim.addDays(1), QTime(0, 0));
    }
    lista.Close();
    lista.setSql(sql + S(" ORDER BY COD_REQ"));
    lista.setParams(valores);
    lista.Open();
}

// An empty or closed list asks for requisition 0. The lines are not read again if the open query
// already has this code as its second parameter, so AbreItensRequisicao has to keep the
// requisition in that position.
void TfrmAutorizaRequisicao::abreItens(db::Dataset &lista)
{
    const int requisicao =
        lista.Active() && !lista.IsEmpty() ? lista.FieldByName(S("COD_REQ")).AsInteger() : 0;
    db::Dataset &itens = dm_.adodtsReq_Item;
    if (itens.Active() && itens.params().value(1).toInt() == requisicao)
        return;
    dm_.AbreItensRequisicao(requisicao);
}

void TfrmAutorizaRequisicao::AbreListas()
{
    abre(atual_, StatusSituacaoAtual(cbbSituacaoAtual->currentIndex()));
    // The lower list holds requisitions in the transitional status of the target, that is, moved
    // but not yet confirmed by actSalvarExecute.
    abre(para_, StatusTransitorio(cbbParaSituacao->currentIndex()));
}

// Without todas the result is the code of the current row, so the list must be positioned on one.
// With todas the whole list is walked, which leaves its cursor at the end; an empty list gives an
// empty result.
QList<int> TfrmAutorizaRequisicao::requisicoes(db::Dataset &lista, bool todas)
{
    QList<int> codigos;
    if (!todas) {
        codigos << lista.FieldByName(S("COD_REQ")).AsInteger();
        return codigos;
    }
    for (lista.First(); !lista.Eof(); lista.Next())
        codigos << lista.FieldByName(S("COD_REQ")).AsInteger();
    return codigos;
}

// Downward moves take codes from the upper list and need both situations; upward moves take them
// from the lower list and need the target alone.
void TfrmAutorizaRequisicao::MoveRegistros(Movimento movimento)
{
    if (!ValidaSituacoes())
        return;
    const int empresa = db::currentCompany();
    const int para = cbbParaSituacao->currentIndex();
    ResultadoAutorizacao r;
    switch (movimento) {
    case Movimento::Baixo:
    case Movimento::TodosBaixo:
        r = MoveParaSituacao(db_, empresa, requisicoes(atual_, movimento == Movimento::TodosBaixo),
                             cbbSituacaoAtual->currentIndex(), para);
        break;
    case Movimento::Cima:
    case Movimento::TodosCima:
        r = RetiraDaSituacao(db_, empresa, requisicoes(para_, movimento == Movimento::TodosCima),
                             para);
        break;
    }
    // The lists are read again before the notice is shown, so the grids behind the message already
    // reflect what was stored, including a move that was partly refused.
    AbreListas();
    if (!r.aviso().isEmpty())
        MensagemSistema(r.aviso(), S("I"));
}

void TfrmAutorizaRequisicao::actSalvarExecute()
{
    if (!ValidaSituacoes())
        return;
    const int empresa = db::currentCompany();
    // The authoriser is read again at the save, so a record changed since the window opened
    // counts, and the code and name passed on below are the current ones.
    aut_ = AutorizadorDoUsuario(db_, empresa, usuarioAtual());
    if (!aut_.encontrado) {
        MensagemSistema(S("Usuário não possui autorizador cadastrado.\nOperação Cancelada!"),
                        S("I"));
        return;
    }
    if (!ConfereSenhaAutorizador(db_, empresa, usuarioAtual(), edtSenha->text())) {
        MensagemSistema(S("Senha incorreta!"), S("E"));
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }
    const int para = cbbParaSituacao->currentIndex();
    static const char *const perguntas[3] = {
        "Confirma Aprovação da Requisição?", "Confirma Não Aprovação da Requisição?",
        "Cancelamento de Requisição não possui estorno.\nConfirma cancelamento?"};
    if (!ConfirmacaoSistema(S(perguntas[para]), S("N")))
        return;
    ConfirmacaoAutorizacao c;
    c.empresa = empresa;
    c.paraSituacao = para;
    if (para != 0) {
        const std::optional<QString> motivo =
            PerguntaTexto(para == 1 ? S("Motivo da Não Aprovação - Requisição")
                                    : S("Motivo do Cancelamento - Requisição"),
                          S("Motivo"));
        // A closed dialog and an empty answer are treated alike, both reaching ValidaMotivo as
        // empty text. Reading *motivo further down depends on that function refusing empty text.
        const QString recusa = ValidaMotivo(motivo.value_or(QString()));
        if (!recusa.isEmpty()) {
            MensagemSistema(recusa, S("I"));
            return;
        }
        c.motivo = *motivo;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    c.codUser = user.userCode;
    c.usuario = user.name;
    c.codAutorizador = aut_.codigo;
    c.nomeAutorizador = aut_.nome;
    try {
        // What gets applied is the lower list as loaded on screen; a list not yet opened counts as
        // empty.
        const QList<int> lista = para_.Active() ? requisicoes(para_, true) : QList<int>{};
        // If this throws, the lines after it are skipped: the password stays typed and the lists
        // are not reloaded, so the user can try again after the message.
        const ResultadoAutorizacao r = AplicaSituacao(db_, c, lista);
        AbreListas();
        edtSenha->clear();
        dblckFilial->setFocus();
        if (!r.aviso().isEmpty())
            MensagemSistema(r.aviso(), S("I"));
    } catch (const std::exception &e) {
        MensagemSistema(S("Ocorreu um erro ao salvar operação.\n\nMsg. Orig.:") + errorMessage(e),
                        S("E"));
    }
}

} // namespace tarvo::purchasing

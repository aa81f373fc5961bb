/*
 * Moves requisition lines between two grids and turns the lower one into a quotation batch. The
 * filter boxes feed filtro(), from which SqlItensLote builds the query of both lists, state 0 for
 * the upper and state 1 for the lower. A move writes the new state to the database and then both
 * lists are read again, so the grids mirror the tables and hold no selection of their own. Saving
 * passes through buyer, authoriser, password and confirmation, in that order, before
 * CriaLoteCotacao receives the keys of the lower list.
 */
#include "purchasing/ui/frm_monta_lote_cota.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/pedido_compra_regras.h"
#include "receipt/requisicao_textos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The upper list passes true, because a pending line can be marked as not to be quoted and the
// user should see that before moving it; MoveRegistros() asks for confirmation on the same mark.
QList<db::DatasetModel::Column> colunas(bool comCotacao)
{
    QList<db::DatasetModel::Column> c{
        {S("COD_REQ"), S("Cód. Requisição")},
        {S("ITEM"), S("Item")},
        {S("COD_PROD_EXIB"), S("Cód. Produto")},
        {S("DESCRICAO"), S("Descrição")},
        {S("UNID"), S("Unid.")},
        {S("QTD"), S("Qtd")},
        {S("DIAS_P_ENTREGA"), S("Dias P/Entrega")},
        {S("OBS"), S("Observação")},
        {S("QUALIDADE_DESC"), S("Suj. Controle Qualidade")},
        {S("PRIORIDADE_DESC"), S("Prioridade")},
        {S("FINALIDADE_DESC"), S("Finalidade")},
    };
    if (comCotacao)
        c << db::DatasetModel::Column{S("COTACAO_DESC"), S("Cotação")};
    return c;
}

// Registers the text columns and the handler that fills them, before the list is first opened. The
// handler reads the raw codes by field name, so the SQL of both lists has to return
// SUJ_CONTROL_QUALIDADE, PRIORIDADE, FINALIDADE and COTACAO, even though the lower grid has no
// "Cotação" column. It captures nothing from the window and works on the dataset it is handed,
// which lets one body serve both lists.
void preparaLista(db::Dataset &lista, const char *nome)
{
    lista.setName(QLatin1String(nome));
    for (const char *c : {"QUALIDADE_DESC", "PRIORIDADE_DESC", "FINALIDADE_DESC", "COTACAO_DESC"})
        lista.addCalculatedText(c, 20);
    lista.OnCalcFields = [](db::Dataset &d) {
        const auto texto = [&d](const char *c) {
            return d.FieldByName(QLatin1String(c)).AsString();
        };
        d.FieldByName(S("QUALIDADE_DESC"))
            .SetValue(receipt::TextoSimNao(texto("SUJ_CONTROL_QUALIDADE")));
        d.FieldByName(S("PRIORIDADE_DESC")).SetValue(receipt::TextoPrioridade(texto("PRIORIDADE")));
        d.FieldByName(S("FINALIDADE_DESC")).SetValue(receipt::TextoFinalidade(texto("FINALIDADE")));
        d.FieldByName(S("COTACAO_DESC")).SetValue(receipt::TextoSimNao(texto("COTACAO")));
    };
}

// The order of the items matters: filtro() and actSalvarExecute() compute the code from the row
// index and not from the text, so inserting or reordering items changes what is filtered or saved.
QComboBox *lista(QWidget *pai, const char *nome, const QStringList &itens)
{
    auto *combo = new QComboBox(pai);
    combo->setObjectName(QLatin1String(nome));
    combo->addItems(itens);
    return combo;
}

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace

// Keeps a code combo and a name combo on the same row, which requires both to be filled in the
// same order. The two connections do not loop: choosing row 2 in a sets b to 2, b's signal sets a
// to 2 again, and since a is already there Qt emits nothing more.
void TfrmMontaLoteCota::ligaListas(QComboBox *a, QComboBox *b)
{
    connect(a, &QComboBox::currentIndexChanged, b, &QComboBox::setCurrentIndex);
    connect(b, &QComboBox::currentIndexChanged, a, &QComboBox::setCurrentIndex);
}

TfrmMontaLoteCota::TfrmMontaLoteCota(db::Database &db, QWidget *parent)
    : TfrmTempGridToGrid(parent), db_(db), dm_(db), filiais_(db), pendentes_(db), novo_(db)
{
    setObjectName(S("frmMontaLoteCota"));
    setWindowTitle(S(":: Lote para Cotação ::"));
    lblGridSup->setText(S("Itens pendentes para criação de lote:"));
    lblGridInf->setText(S("Itens do novo lote de Cotação:"));
    preparaLista(pendentes_, "adodtsItensPendentes");
    preparaLista(novo_, "adodtsItensNovoLote");

    auto *topo = new QGridLayout;
    const auto rotulo = [&](const char *texto, int col) {
        topo->addWidget(new QLabel(S(texto), this), 0, col);
    };
    dblckFilial = new QComboBox(this);
    dblckFilial->setObjectName(S("dblckFilial"));
    dblckFilial->setMinimumWidth(180);
    rotulo("Filial", 0);
    topo->addWidget(dblckFilial, 1, 0);
    cbbPrioridadeFiltro =
        lista(this, "cbbPrioridadeFiltro",
              {S("0 - Todas"), S("1 - Normal"), S("2 - Urgente"), S("3 - Urgentíssima")});
    rotulo("Prioridade", 1);
    topo->addWidget(cbbPrioridadeFiltro, 1, 1);
    cbbFinalidade = lista(this, "cbbFinalidade",
                          {S("0 - Todas"), S("1 - Estoque"), S("2 - Revenda"), S("3 - Uso/Consumo"),
                           S("4 - Produção")});
    rotulo("Finalidade", 2);
    topo->addWidget(cbbFinalidade, 1, 2);
    auto *centro = new QGroupBox(S("Centro de Custo"), this);
    centro->setObjectName(S("grbCentroCusto"));
    auto *linhaCentro = new QHBoxLayout(centro);
    dblckCodReduzido = new QComboBox(centro);
    dblckCodReduzido->setObjectName(S("dblckCodReduzido"));
    dblckCentroCusto = new QComboBox(centro);
    dblckCentroCusto->setObjectName(S("dblckCentroCusto"));
    dblckCentroCusto->setMinimumWidth(120);
    linhaCentro->addWidget(dblckCodReduzido);
    linhaCentro->addWidget(dblckCentroCusto);
    ligaListas(dblckCodReduzido, dblckCentroCusto);
    topo->addWidget(centro, 0, 3, 2, 1);

    auto *comprador = new QGroupBox(S("Comprador"), this);
    comprador->setObjectName(S("grbComprador"));
    auto *linhaComprador = new QHBoxLayout(comprador);
    dblckCodComprador = new QComboBox(comprador);
    dblckCodComprador->setObjectName(S("dblckCodComprador"));
    dblckComprador = new QComboBox(comprador);
    dblckComprador->setObjectName(S("dblckComprador"));
    dblckComprador->setMinimumWidth(120);
    linhaComprador->addWidget(dblckCodComprador);
    linhaComprador->addWidget(dblckComprador);
    ligaListas(dblckCodComprador, dblckComprador);
    topo->addWidget(comprador, 2, 0, 1, 2);
    auto *prioridade = new QGroupBox(S("Prioridade"), this);
    prioridade->setObjectName(S("grbPrioridadeLote"));
    auto *linhaPrioridade = new QHBoxLayout(prioridade);
    cbbPrioridadeLote = lista(prioridade, "cbbPrioridadeLote",
                              {S("1 - Normal"), S("2 - Urgente"), S("3 - Urgentíssima")});
    linhaPrioridade->addWidget(cbbPrioridadeLote);
    topo->addWidget(prioridade, 2, 2);
    auto *autorizador = new QGroupBox(S("Autorizador"), this);
    autorizador->setObjectName(S("grbAutorizador"));
    auto *linhaAut = new QHBoxLayout(autorizador);
    edtAutorizador = new QLineEdit(autorizador);
    edtAutorizador->setObjectName(S("edtAutorizador"));
    edtAutorizador->setReadOnly(true);
    linhaAut->addWidget(edtAutorizador);
    linhaAut->addWidget(new QLabel(S("Senha"), autorizador));
    edtSenha = new QLineEdit(autorizador);
    edtSenha->setObjectName(S("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    // textEdited fires for typing but not for setText(), so rewriting the text here does not call
    // the handler again. setText() moves the cursor to the end, hence the saved position: without
    // it, a letter typed in the middle would throw the user to the end of the password.
    connect(edtSenha, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const int cursor = edtSenha->cursorPosition();
        edtSenha->setText(texto.toUpper());
        edtSenha->setCursorPosition(cursor);
    });
    linhaAut->addWidget(edtSenha);
    btnSalvar = new QPushButton(S("Salvar"), autorizador);
    btnSalvar->setObjectName(S("btnSalvar"));
    linhaAut->addWidget(btnSalvar);
    topo->addWidget(autorizador, 2, 3);
    // Index 0 puts the filters above the grids. The cast relies on the base window using a
    // QVBoxLayout; with another layout type it would give null.
    qobject_cast<QVBoxLayout *>(layout())->insertLayout(0, topo);

    actSalvar = new QAction(S("Salvar"), this);
    actSalvar->setObjectName(S("actSalvar"));
    actSalvar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    tlbButton->insertAction(actAjuda, actSalvar);
    connect(actSalvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    // The button goes through the action, so button, toolbar and Ctrl+S share one path, and
    // trigger() does nothing while the action is disabled.
    connect(btnSalvar, &QPushButton::clicked, actSalvar, &QAction::trigger);
    // Removes the connections from this action to this window made so far, before the guarded
    // handler is added. One left in place would run its own slot as well on the same click.
    disconnect(actLocalizar, nullptr, this, nullptr);
    connect(actLocalizar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actLocalizarExecute(); }); });
    // activated fires when the user picks an item, not when code changes the index, so filling the
    // box below does not reach FilialExit(). It also fires when the same branch is picked again.
    connect(dblckFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { FilialExit(); }); });

    dm_.AbreFiliaisUsuario(0, filiais_);
    for (filiais_.First(); !filiais_.Eof(); filiais_.Next())
        dblckFilial->addItem(filiais_.FieldByName(S("FILIAL")).AsString(),
                             filiais_.FieldByName(S("COD_DIV")).AsInteger());
    // Qt selects the first row added to an empty combo. Going back to -1 makes the user choose a
    // branch, which actLocalizarExecute() insists on.
    dblckFilial->setCurrentIndex(-1);
    dm_.AbreCompradores(1);
    db::Dataset &c = dm_.adodtslckCompradores;
    for (c.First(); !c.Eof(); c.Next()) {
        const int codigo = c.FieldByName(S("COD_COMPRADOR")).AsInteger();
        // Both combos get one row per buyer in the same pass, which keeps their indexes aligned
        // for ligaListas(). Resetting the code combo afterwards resets the name combo too, through
        // that link.
        dblckCodComprador->addItem(QString::number(codigo), codigo);
        dblckComprador->addItem(c.FieldByName(S("NOME")).AsString(), codigo);
    }
    dblckCodComprador->setCurrentIndex(-1);
    // Has to come before the two setColumns() calls, which act on the models the grids hold at
    // that point.
    setDatasets(&pendentes_, &novo_);
    qobject_cast<db::DatasetModel *>(dbGridMainSup->model())->setColumns(colunas(true));
    qobject_cast<db::DatasetModel *>(dbGridMainInf->model())->setColumns(colunas(false));

    aut_ = AutorizadorDoUsuario(db_, db::currentCompany(), usuarioAtual());
    // A user without an authoriser can still open the window, but searching, moving lines and
    // saving are all switched off.
    if (!aut_.encontrado) {
        MensagemSistema(S("Seu usuário não possui privilégios de autorizador!\nOperações do "
                          "formulário serão desabilitadas."),
                        S("E"));
        for (QWidget *w : std::initializer_list<QWidget *>{spbPesquisar, btnSalvar, spbBaixo,
                                                           spbCima, spbTdsBaixo, spbTdsCima})
            w->setEnabled(false);
        // The actions are disabled as well as the buttons, because the shortcut and the toolbar
        // would otherwise still reach them.
        actSalvar->setEnabled(false);
        actLocalizar->setEnabled(false);
    } else {
        edtAutorizador->setText(aut_.nome);
    }
}

TfrmMontaLoteCota::~TfrmMontaLoteCota()
{
    // The dataset members are destroyed before the base class and its child grids. Detaching them
    // first keeps the grids from referring to datasets that no longer exist.
    setDatasets(nullptr, nullptr);
}

// Reloads the cost centres when the branch differs from the one last seen. filialEntrada_ starts
// at -1, which equals neither a branch nor the 0 used for "none chosen", so the first call goes
// through the reload. Picking branch 2 twice in a row queries once, and the second time just
// clears the chosen cost centre.
void TfrmMontaLoteCota::FilialExit()
{
    const int filial = dblckFilial->currentIndex() < 0 ? 0 : dblckFilial->currentData().toInt();
    if (filial != filialEntrada_) {
        filialEntrada_ = filial;
        for (QComboBox *c : {dblckCodReduzido, dblckCentroCusto})
            c->clear();
        if (filial > 0) {
            QSqlQuery q = db_.exec(S("SELECT ID_CENTRO_CUSTO, ABREV, CENTRO_CUSTO FROM "
                                     "CC_CENTRO_CUSTO WHERE COD_EMP = ? AND COD_DIV = ? AND "
                                     "ATIVO = 'S' ORDER BY ID_CENTRO_CUSTO"),
                                   {db::currentCompany(), filial});
            while (q.next()) {
                const int id = q.value(0).toInt();
                const QString abrev = q.value(1).toString().trimmed();
                dblckCodReduzido->addItem(QString::number(id), id);
                // A blank or null abbreviation falls back to the full name, so the row is still
                // recognisable. Both combos receive a row for each record, as their linked indexes
                // require.
                dblckCentroCusto->addItem(abrev.isEmpty() ? q.value(2).toString() : abrev, id);
            }
        }
    }
    // Leaving the branch always clears the chosen cost centre.
    dblckCodReduzido->setCurrentIndex(-1);
}

// Reads the boxes as they stand at the moment of the call. In the filter combos the row index
// equals the number in the text, so "2 - Urgente" sits at row 2 and gives 2, while "0 - Todas"
// gives 0. qMax turns Qt's -1 for "no row" into 0 as well, and a missing branch or cost centre
// also becomes 0.
FiltroLote TfrmMontaLoteCota::filtro() const
{
    FiltroLote f;
    f.empresa = db::currentCompany();
    f.filial = dblckFilial->currentIndex() < 0 ? 0 : dblckFilial->currentData().toInt();
    f.centroCusto =
        dblckCodReduzido->currentIndex() < 0 ? 0 : dblckCodReduzido->currentData().toInt();
    f.prioridade = qMax(0, cbbPrioridadeFiltro->currentIndex());
    f.finalidade = qMax(0, cbbFinalidade->currentIndex());
    f.inicio = DataDigitada(mskDtIni->text());
    f.fim = DataDigitada(mskDtFim->text());
    return f;
}

bool TfrmMontaLoteCota::actLocalizarExecute()
{
    // The checks of the base window come first; if they fail, the lists stay as they were.
    if (!TfrmTempGridToGrid::actLocalizarExecute())
        return false;
    if (dblckFilial->currentIndex() < 0) {
        MensagemSistema(S("Informe a filial!"), S("I"));
        dblckFilial->setFocus();
        return false;
    }
    AbreListasLote();
    return true;
}

// SqlItensLote returns the statement and fills valores with its parameters, so the two must be set
// together. The list is closed before its SQL is replaced and ends on its first row.
void TfrmMontaLoteCota::AbreItensLote(db::Dataset &lista, int estado)
{
    QVariantList valores;
    const QString sql = SqlItensLote(filtro(), estado, valores);
    lista.Close();
    lista.setSql(sql);
    lista.setParams(valores);
    lista.Open();
    lista.First();
}

// Both lists are built from the filter as it stands now. A filter changed after the last search
// therefore takes effect at the next move or save too, since those end here.
void TfrmMontaLoteCota::AbreListasLote()
{
    AbreItensLote(pendentes_, 0);
    AbreItensLote(novo_, 1);
}

// With todas false the answer is the key of the current row and the cursor stays put. With todas
// true the whole list is walked, which leaves the cursor past the last row; the moves reopen both
// lists afterwards, and that puts it back on the first.
QList<ChaveItem> TfrmMontaLoteCota::chaves(db::Dataset &lista, bool todas)
{
    QList<ChaveItem> c;
    const auto atual = [&lista] {
        return ChaveItem{lista.FieldByName(S("COD_REQ")).AsInteger(),
                         lista.FieldByName(S("ITEM")).AsInteger()};
    };
    if (!todas)
        return {atual()};
    for (lista.First(); !lista.Eof(); lista.Next())
        c << atual();
    return c;
}

void TfrmMontaLoteCota::MoveRegistros(Movimento movimento)
{
    const int empresa = db::currentCompany();
    // Active() and IsEmpty() are tested first so that COTACAO is read only when there is a current
    // row.
    const bool naoCota = pendentes_.Active() && !pendentes_.IsEmpty() &&
                         pendentes_.FieldByName(S("COTACAO")).AsString() == QLatin1String("N");
    switch (movimento) {
    case Movimento::Baixo:
        if (naoCota && !ConfirmacaoSistema(S("O item selecionado está marcado para não fazer\n"
                                             "parte do processo de cotação. Confirma operação?"),
                                           S("N")))
            return;
        // The last two arguments are the state a line is expected to have and the one it gets: 0
        // to 1 on the way down, 1 to 0 on the way up. A line that is no longer in the expected
        // state is not rewritten.
        MarcaItensLote(db_, empresa, chaves(pendentes_, false), 0, 1);
        break;
    case Movimento::TodosBaixo:
        if (naoCota && !ConfirmacaoSistema(S("Itens marcados para não realizar cotação também "
                                             "serão\nadicionados ao novo lote. Confirma "
                                             "operação?"),
                                           S("N")))
            return;
        MarcaItensLote(db_, empresa, chaves(pendentes_, true), 0, 1);
        break;
    case Movimento::Cima:
        MarcaItensLote(db_, empresa, chaves(novo_, false), 1, 0);
        break;
    case Movimento::TodosCima:
        MarcaItensLote(db_, empresa, chaves(novo_, true), 1, 0);
        break;
    }
    // Reached after each move that was not declined. Reading both lists again shows what the
    // database really holds, including lines changed elsewhere in the meantime.
    AbreListasLote();
}

void TfrmMontaLoteCota::actSalvarExecute()
{
    if (dblckCodComprador->currentIndex() < 0) {
        MensagemSistema(S("Informe o Comprador!"), S("I"));
        dblckCodComprador->setFocus();
        return;
    }
    const int empresa = db::currentCompany();
    // Looked up again because the window may have been open for some time and the authoriser
    // record can have changed since the constructor read it.
    aut_ = AutorizadorDoUsuario(db_, empresa, usuarioAtual());
    if (!aut_.encontrado) {
        MensagemSistema(S("Usuário não possui autorizador cadastrado.\nOperação Cancelada!"),
                        S("I"));
        return;
    }
    // The password is checked against the logged-in user, not against a name typed in the window.
    // A wrong one is wiped and the focus returns to the box for another try.
    if (!ConfereSenhaAutorizador(db_, empresa, usuarioAtual(), edtSenha->text())) {
        MensagemSistema(S("Senha incorreta!"), S("E"));
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }
    if (!ConfirmacaoSistema(S("Esta operação não possui estorno.\nConfirma alterações?"), S("N")))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    NovoLote n;
    n.empresa = empresa;
    n.filial = filtro().filial;
    // This combo has no "Todas" row, so the index is one behind the code: "1 - Normal" is row 0
    // and is stored as 0 + 1 = 1. The filter combo, which does have that row, uses its index
    // unchanged.
    n.prioridade = cbbPrioridadeLote->currentIndex() + 1;
    n.comprador = dblckCodComprador->currentData().toInt();
    n.codUser = user.userCode;
    n.usuario = user.name;
    const QList<ChaveItem> itens =
        novo_.Active() && !novo_.IsEmpty() ? chaves(novo_, true) : QList<ChaveItem>{};
    // A closed or empty lower list is passed on as an empty key list, with no check here. A
    // refusal comes back as text in erro; the lists and the typed password are then left as they
    // were.
    const ResultadoLote r = CriaLoteCotacao(db_, n, itens);
    if (!r.erro.isEmpty()) {
        MensagemSistema(r.erro, S("I"));
        return;
    }
    // Cleared after success so that the next batch needs the password typed again.
    edtSenha->clear();
    AbreListasLote();
    MensagemSistema(S("Lote de Cotação criado com Sucesso!"), S("I"));
}

} // namespace tarvo::purchasing

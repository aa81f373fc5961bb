/*
 * Maintains, for each branch of the company, the ordered list of branches whose stock is searched.
 * The header rows live in the dataset empenhos_, whose Insert or Edit state tells whether a header
 * is being edited; the branch list lives in origens_, with linha_ as its current row and modo_
 * telling whether that row is being browsed, added or edited. Changes to the list stay in memory
 * until actSalvarExecute passes header and list together to SalvaEmpenho. The dataset itself is
 * never posted here: after saving, its pending edit is cancelled and the rows are read again.
 * mostraLista and HabilitaBotoesFiliais bring the screen back in line after a change of list or
 * mode.
 */
#include "purchasing/ui/frm_empenho_filial.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "purchasing/empenho_filial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// A null or unreadable value gives an empty text instead of a formatted date.
QString dataHora(const QVariant &valor)
{
    const QDateTime d = db::toDateTime(valor);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

} // namespace

TfrmEmpenhoFilial::TfrmEmpenhoFilial(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), db_(db), empenhos_(db)
{
    setObjectName(QStringLiteral("frmEmpenhoFilial"));
    setWindowTitle(S(":: Empenho por Filial ::"));
    empenhos_.setName(QStringLiteral("adodtsEmpenho"));
    setDataset(&empenhos_);
    ckbSYSAbreDataSetFormShow->setChecked(false);
    rdbOpc1->setText(QStringLiteral("Filial"));
    rdbOpc1->setChecked(true);
    rdbOpc2->setVisible(false);
    rdbOpc3->setVisible(false);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ckbTodosRegistrosClick(); }); });
    buildDetail();
    rebindAction(actNovo, &TfrmEmpenhoFilial::actNovoExecute);
    rebindAction(actAlterar, &TfrmEmpenhoFilial::actAlterarExecute);
    rebindAction(actSalvar, &TfrmEmpenhoFilial::actSalvarExecute);
    rebindAction(actCancelar, &TfrmEmpenhoFilial::actCancelarExecute);
    rebindAction(actExcluir, &TfrmEmpenhoFilial::actExcluirExecute);
    // Opening the detail tab while browsing loads the selected header and its branches. During an
    // edit this is skipped, as reading the list again would drop changes held only in origens_.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tbsDetalhe && browseMode())
            ui::guarded([this] {
                mostraCabecalho();
                CarregaFiliais();
            });
    });
    // Runs after each Open: every field is hidden first, then the ones named here get a heading
    // and are shown. Names are compared without regard to case. A column added to the query stays
    // hidden until it is listed here.
    empenhos_.AfterOpen = [](db::Dataset &rows) {
        const QList<QPair<QString, QString>> colunas{
            {QStringLiteral("COD_DIV"), S("Código")},
            {QStringLiteral("FILIAL_DESC"), S("Razão Social")},
            {QStringLiteral("USUARIO_CAD"), S("Usuário Cad")},
            {QStringLiteral("DATAHORA_CAD"), S("Data/Hora Cad")},
            {QStringLiteral("USUARIO_ALT"), S("Usuário Alt")},
            {QStringLiteral("DATAHORA_ALT"), S("Data/Hora Alt")}};
        for (int n = 0; n < rows.FieldCount(); ++n) {
            db::Field &field = rows.Fields(n);
            field.SetVisible(false);
            for (const auto &[nome, titulo] : colunas)
                if (nome.compare(field.FieldName(), Qt::CaseInsensitive) == 0) {
                    field.SetDisplayLabel(titulo);
                    field.SetVisible(true);
                }
        }
    };
    // The first window registers itself as the single instance; a further one leaves that
    // registration alone.
    if (!ui::instanciaUnica(QStringLiteral("TfrmEmpenhoFilial")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmEmpenhoFilial"), this);
}

// Members are destroyed before the base class, so the base must let go of empenhos_ here, while
// the dataset still exists.
TfrmEmpenhoFilial::~TfrmEmpenhoFilial()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmEmpenhoFilial"), this);
    empenhos_.AfterOpen = nullptr;
    setDataset(nullptr);
}

void TfrmEmpenhoFilial::buildDetail()
{
    auto *pagina = new QVBoxLayout(tbsDetalhe);
    auto *topo = new QFormLayout;
    pagina->addLayout(topo);
    dblckFilial = new QComboBox(tbsDetalhe);
    dblckFilial->setObjectName(QStringLiteral("dblckFilial"));
    dblckFilial->setMinimumWidth(300);
    topo->addRow(S("Filial do Pedido/NF"), dblckFilial);

    auto *grbFiliais = new QGroupBox(S("Filiais para pesquisa do estoque"), tbsDetalhe);
    grbFiliais->setObjectName(QStringLiteral("grbFiliais"));
    auto *lista = new QGridLayout(grbFiliais);
    grdFiliais = new QTableWidget(0, 2, grbFiliais);
    grdFiliais->setObjectName(QStringLiteral("grdFiliais"));
    grdFiliais->setHorizontalHeaderLabels({S("Código"), S("Razão Social")});
    grdFiliais->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFiliais->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFiliais->setSelectionMode(QAbstractItemView::SingleSelection);
    grdFiliais->horizontalHeader()->setStretchLastSection(true);
    grdFiliais->setMinimumHeight(140);
    lista->addWidget(grdFiliais, 0, 0, 1, 2);
    dblckFilialOrigem = new QComboBox(grbFiliais);
    dblckFilialOrigem->setObjectName(QStringLiteral("dblckFilialOrigem"));
    dblckFilialOrigem->setMinimumWidth(300);
    lista->addWidget(dblckFilialOrigem, 1, 0);
    auto *botoes = new QHBoxLayout;
    // Creates a button whose click runs the given method inside ui::guarded. The method pointer is
    // captured by value because the lambda outlives this function.
    const auto botao = [&](const QString &texto, const char *nome,
                           void (TfrmEmpenhoFilial::*handler)()) {
        auto *b = new QPushButton(texto, grbFiliais);
        b->setObjectName(QLatin1String(nome));
        botoes->addWidget(b);
        connect(b, &QPushButton::clicked, this,
                [this, handler] { ui::guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    cxbtnAdicionar = botao(QStringLiteral("Adicionar"), "cxbtnAdicionar",
                           &TfrmEmpenhoFilial::cxbtnAdicionarClick);
    cxbtnEditar = botao(QStringLiteral("Editar"), "cxbtnEditar",
                        &TfrmEmpenhoFilial::cxbtnEditarClick);
    cxbtnSalvar = botao(QStringLiteral("Salvar"), "cxbtnSalvar",
                        &TfrmEmpenhoFilial::cxbtnSalvarClick);
    cxbtnCancelar = botao(QStringLiteral("Cancelar"), "cxbtnCancelar",
                          &TfrmEmpenhoFilial::cxbtnCancelarClick);
    cxbtnRemover = botao(QStringLiteral("Remover"), "cxbtnRemover",
                         &TfrmEmpenhoFilial::cxbtnRemoverClick);
    lista->addLayout(botoes, 2, 0, 1, 2);
    pagina->addWidget(grbFiliais);
    // While browsing, linha_ and the combo follow the selected row. In the other modes linha_ must
    // stay on the row being added or edited, so the signal is ignored. For row -1, value() returns
    // 0 instead of failing.
    connect(grdFiliais, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (modo_ == ModoLista::Navegando) {
            linha_ = row;
            dblckFilialOrigem->setCurrentIndex(
                dblckFilialOrigem->findData(origens_.value(row)));
        }
    });

    auto *carimbos = new QHBoxLayout;
    pagina->addLayout(carimbos);
    // Takes references to the member pointers, so one helper creates and stores the edits of both
    // the Cadastro and the Alteração box.
    const auto grupo = [&](const QString &titulo, const char *nome, QLineEdit *&usuario,
                           QLineEdit *&data, const char *nomeUsuario, const char *nomeData) {
        auto *box = new QGroupBox(titulo, tbsDetalhe);
        box->setObjectName(QLatin1String(nome));
        auto *form = new QFormLayout(box);
        usuario = new QLineEdit(box);
        usuario->setObjectName(QLatin1String(nomeUsuario));
        usuario->setReadOnly(true);
        usuario->setMinimumWidth(200);
        data = new QLineEdit(box);
        data->setObjectName(QLatin1String(nomeData));
        data->setReadOnly(true);
        data->setMinimumWidth(150);
        form->addRow(S("Usuário"), usuario);
        form->addRow(S("Data/Hora"), data);
        carimbos->addWidget(box);
    };
    grupo(QStringLiteral("Cadastro"), "grbCadastro", edtUsuarioCad, edtDataHoraCad,
          "edtUsuarioCad", "edtDataHoraCad");
    grupo(S("Alteração"), "grbAlteracao", edtUsuarioAlt, edtDataHoraAlt, "edtUsuarioAlt",
          "edtDataHoraAlt");
    pagina->addStretch(1);
}

// An item shows the branch name and carries its code as data, which findData and filialDe rely on.
void TfrmEmpenhoFilial::preencheFiliais(QComboBox *combo)
{
    combo->clear();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO"
                                          " WHERE COD_EMP = ? ORDER BY COD_DIV"),
                           {db::currentCompany()});
    while (q.next())
        combo->addItem(q.value(1).toString(), q.value(0).toInt());
    // Adding items to an empty combo selects the first one; this returns it to no choice.
    combo->setCurrentIndex(-1);
}

// Zero means that no branch is chosen.
int TfrmEmpenhoFilial::filialDe(const QComboBox *combo) const
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

// Names come from the items of the origin combo, so that combo has to be filled before the list is
// drawn. A code not found there gives an empty name.
QString TfrmEmpenhoFilial::nomeFilial(int filial) const
{
    const int index = dblckFilialOrigem->findData(filial);
    return index < 0 ? QString() : dblckFilialOrigem->itemText(index);
}

bool TfrmEmpenhoFilial::editandoCabecalho() const
{
    return empenhos_.State() == db::DatasetState::Insert ||
           empenhos_.State() == db::DatasetState::Edit;
}

void TfrmEmpenhoFilial::FormShow()
{
    setRoutine(QStringLiteral("Estoques"), 7, 3);
    ui::TfrmTempManut::FormShow();
    // The combos are filled before the search, since showing a header or a branch list looks codes
    // up in them.
    preencheFiliais(dblckFilial);
    preencheFiliais(dblckFilialOrigem);
    try {
        PesquisaEmpenhos(true);
    } catch (const Error &e) {
        MensagemSistema(S("Erro ao carregar cadastro de Empenho por Filial!\rMsg.Original: ") +
                            e.message(),
                        QStringLiteral("E"));
    }
    modo_ = ModoLista::Navegando;
    HabilitaBotoesFiliais();
}

void TfrmEmpenhoFilial::PesquisaEmpenhos(bool todos)
{
    const ComandoEmpenho c = purchasing::PesquisaEmpenhos(
        db_, db::currentCompany(), edtTxtPesquisa->text(), ckbPorSemelhanca->isChecked(), todos);
    empenhos_.Close();
    empenhos_.setSql(c.sql);
    empenhos_.setParams(c.params);
    empenhos_.Open();
}

void TfrmEmpenhoFilial::Pesquisar()
{
    try {
        PesquisaEmpenhos(false);
    } catch (const Error &e) {
        // After a failed search the list is left closed, so no rows of an earlier search remain;
        // methods that read it test Active() first.
        empenhos_.Close();
        MensagemSistema(S("ERRO ao pesquisar cadastro de Empenho por Filial!\rMsg.Original: ") +
                            e.message(),
                        QStringLiteral("E"));
    }
}

void TfrmEmpenhoFilial::ckbTodosRegistrosClick()
{
    ui::TfrmTempManut::ckbTodosRegistrosClick();
    // Checking the box loads everything; unchecking it starts no search.
    if (ckbTodosRegistros->isChecked())
        PesquisaEmpenhos(true);
}

void TfrmEmpenhoFilial::mostraCabecalho()
{
    // A header being inserted has no stored values to show, so it is treated like an empty list:
    // no branch selected and blank stamps.
    const bool linha = empenhos_.Active() && !empenhos_.IsEmpty() &&
                       empenhos_.State() != db::DatasetState::Insert;
    // Without a row this gives a null QVariant, which the calls below turn into empty texts.
    const auto valor = [&](const char *campo) {
        return linha ? empenhos_.FieldByName(QLatin1String(campo)).Value() : QVariant();
    };
    dblckFilial->setCurrentIndex(linha ? dblckFilial->findData(valor("COD_DIV").toInt()) : -1);
    edtUsuarioCad->setText(valor("USUARIO_CAD").toString());
    edtDataHoraCad->setText(dataHora(valor("DATAHORA_CAD")));
    edtUsuarioAlt->setText(valor("USUARIO_ALT").toString());
    edtDataHoraAlt->setText(dataHora(valor("DATAHORA_ALT")));
}

void TfrmEmpenhoFilial::CarregaFiliais()
{
    // Cleared first, so a new header, an empty list or a failed read all end with no branches, not
    // with those of the header shown before.
    origens_.clear();
    if (empenhos_.Active() && !empenhos_.IsEmpty() &&
        empenhos_.State() != db::DatasetState::Insert) {
        try {
            origens_ = purchasing::CarregaFiliais(
                db_, db::currentCompany(),
                empenhos_.FieldByName(QStringLiteral("COD_DIV")).AsInteger());
        } catch (const Error &e) {
            MensagemSistema(S("Erro ao carregar Filiais do Empenho!\rMsg.Original: ") +
                                e.message(),
                            QStringLiteral("E"));
        }
    }
    // Loading ends any row edit. The mode is set before the list is drawn, so that the grid's row
    // signal is followed again.
    modo_ = ModoLista::Navegando;
    mostraLista();
    HabilitaBotoesFiliais();
}

// Redraws the grid from origens_ and brings linha_ back into range. With three branches and row 2
// removed, the current row becomes 1; when the last branch goes it becomes -1, and a list filled
// again starts at row 0.
void TfrmEmpenhoFilial::mostraLista()
{
    grdFiliais->setRowCount(int(origens_.size()));
    for (int i = 0; i < origens_.size(); ++i) {
        auto *codigo = new QTableWidgetItem(QString::number(origens_.at(i)));
        codigo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdFiliais->setItem(i, 0, codigo);
        grdFiliais->setItem(i, 1, new QTableWidgetItem(nomeFilial(origens_.at(i))));
    }
    if (linha_ >= origens_.size())
        linha_ = int(origens_.size()) - 1;
    if (linha_ < 0 && !origens_.isEmpty())
        linha_ = 0;
    if (linha_ >= 0)
        grdFiliais->setCurrentCell(linha_, 0);
    // Set explicitly, because in the adding and editing modes the grid's signal does not update
    // the combo.
    dblckFilialOrigem->setCurrentIndex(dblckFilialOrigem->findData(origens_.value(linha_)));
}

// Two conditions decide: the list buttons need a header being edited and no row in progress, while
// Salvar, Cancelar and the origin combo need a row in progress. The grid is locked in that time so
// the user cannot leave the row. Call it after any change of modo_ or of the dataset state.
void TfrmEmpenhoFilial::HabilitaBotoesFiliais()
{
    const bool navegando = modo_ == ModoLista::Navegando;
    const bool cabecalho = editandoCabecalho();
    cxbtnAdicionar->setEnabled(navegando && cabecalho);
    cxbtnEditar->setEnabled(navegando && cabecalho);
    cxbtnRemover->setEnabled(navegando && cabecalho);
    grdFiliais->setEnabled(navegando);
    cxbtnSalvar->setEnabled(!navegando);
    cxbtnCancelar->setEnabled(!navegando);
    dblckFilialOrigem->setEnabled(!navegando);
    // The header's branch is its key: chosen for a new header only.
    dblckFilial->setEnabled(empenhos_.State() == db::DatasetState::Insert);
}

void TfrmEmpenhoFilial::actNovoExecute()
{
    if (!empenhos_.Active())
        PesquisaEmpenhos(true);
    ui::TfrmTempManut::actNovoExecute();
    // The base method decides whether an insert starts; if the dataset did not reach that state,
    // the screen stays as it is.
    if (empenhos_.State() != db::DatasetState::Insert)
        return;
    mostraCabecalho();
    CarregaFiliais();
    // A new header proposes the first branch. This has to follow mostraCabecalho, which clears the
    // choice for an insert.
    if (dblckFilial->count() > 0)
        dblckFilial->setCurrentIndex(0);
    HabilitaBotoesFiliais();
    dblckFilial->setFocus();
}

void TfrmEmpenhoFilial::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    // Nothing is loaded unless the base method really put the row into editing.
    if (empenhos_.State() != db::DatasetState::Edit)
        return;
    mostraCabecalho();
    CarregaFiliais();
}

void TfrmEmpenhoFilial::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    modo_ = ModoLista::Navegando;
    mostraCabecalho();
    // Reads the stored branches again, which discards additions, edits and removals kept in
    // memory.
    CarregaFiliais();
}

void TfrmEmpenhoFilial::cxbtnAdicionarClick()
{
    if (!editandoCabecalho() || modo_ != ModoLista::Navegando)
        return;
    // Set before mostraLista, so that selecting the new row in the grid is not taken for browsing.
    modo_ = ModoLista::Adicionando;
    // The new row starts with the header's own branch, or 0 if none is chosen, and sits at the end
    // of the list until it is saved or cancelled.
    origens_ << filialDe(dblckFilial);
    linha_ = int(origens_.size()) - 1;
    mostraLista();
    HabilitaBotoesFiliais();
    dblckFilialOrigem->setFocus();
}

void TfrmEmpenhoFilial::cxbtnEditarClick()
{
    if (!editandoCabecalho() || modo_ != ModoLista::Navegando || origens_.isEmpty() ||
        linha_ < 0)
        return;
    modo_ = ModoLista::Editando;
    // Kept so that cancelling, or a refused duplicate, can put the former branch back.
    filialLembrada_ = origens_.at(linha_);
    HabilitaBotoesFiliais();
    dblckFilialOrigem->setFocus();
}

void TfrmEmpenhoFilial::cxbtnRemoverClick()
{
    if (!editandoCabecalho() || modo_ != ModoLista::Navegando || origens_.isEmpty() ||
        linha_ < 0)
        return;
    // Takes the branch out of memory; the stored list changes when the header is saved.
    origens_.removeAt(linha_);
    mostraLista();
    HabilitaBotoesFiliais();
}

void TfrmEmpenhoFilial::cxbtnSalvarClick()
{
    if (!editandoCabecalho() || modo_ == ModoLista::Navegando || linha_ < 0)
        return;
    // The choice is written into the list first because ValidaFilialOrigem judges the row within
    // the whole list. Editing row 1 of 2, 5 to branch 2 makes it 2, 2; if that is refused as
    // "Filial já cadastrada!", the row returns to 5. The comparison below depends on that exact
    // wording.
    origens_[linha_] = filialDe(dblckFilialOrigem);
    const QString recusa = ValidaFilialOrigem(origens_, linha_);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, QStringLiteral("I"));
        // An edited row gets its former branch back; an added one stays for the user to fix.
        if (modo_ == ModoLista::Editando && recusa == S("Filial já cadastrada!"))
            origens_[linha_] = filialLembrada_;
        // The mode is unchanged after a refusal, so the row stays open until it is accepted or
        // cancelled.
        mostraLista();
        return;
    }
    modo_ = ModoLista::Navegando;
    mostraLista();
    HabilitaBotoesFiliais();
}

void TfrmEmpenhoFilial::cxbtnCancelarClick()
{
    if (!editandoCabecalho() || modo_ == ModoLista::Navegando)
        return;
    // Undoing depends on the mode: an added row is removed, an edited one gets its remembered
    // branch back.
    if (modo_ == ModoLista::Adicionando && linha_ >= 0)
        origens_.removeAt(linha_);
    else if (modo_ == ModoLista::Editando && linha_ >= 0)
        origens_[linha_] = filialLembrada_;
    modo_ = ModoLista::Navegando;
    mostraLista();
    HabilitaBotoesFiliais();
}

void TfrmEmpenhoFilial::actSalvarExecute()
{
    if (!editandoCabecalho())
        return;
    // A row still in progress is already inside origens_ without having been accepted, so the
    // header cannot be saved until the user settles it.
    if (modo_ != ModoLista::Navegando) {
        MensagemSistema(S("Salve ou cancele o registro de cadastro de filiais antes de salvar o "
                          "cadastro principal!"),
                        QStringLiteral("I"));
        return;
    }
    // Read at the start, because it decides the key, the right to ask for and the kind of write,
    // and cancelling the dataset later ends this state.
    const bool inserindo = empenhos_.State() == db::DatasetState::Insert;
    EmpenhoFilial empenho;
    empenho.empresa = db::currentCompany();
    // The combo can be changed for a new header; for an existing one the key comes from the row.
    empenho.filial = inserindo ? filialDe(dblckFilial)
                               : empenhos_.FieldByName(QStringLiteral("COD_DIV")).AsInteger();
    empenho.origens = origens_;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The right is checked before anything is written, and depends on the operation: Incluir for a
    // new header, Alterar for an existing one. It stands outside the try, so an error raised here
    // is not reported as a failed save.
    app::exigeDireito(db_, empenho.empresa, user.userCode, sistema(), menu(), item(),
                      inserindo ? app::Direito::Incluir : app::Direito::Alterar);
    RecusaEmpenho recusa;
    try {
        recusa = SalvaEmpenho(db_, empenho, inserindo, user.name);
    } catch (const Error &e) {
        // The rules' transaction is rolled back by then; the header stays being edited.
        MensagemSistema(S("ERRO ao salvar Empenho por Filial!\rMsg.Original: ") + e.message(),
                        QStringLiteral("E"));
        return;
    }
    // The rules can also refuse without an exception. The message is shown and the header stays in
    // editing with its list intact.
    if (recusa.recusado()) {
        MensagemSistema(recusa.mensagem, QStringLiteral("I"));
        (recusa.campo == CampoEmpenho::Origens ? static_cast<QWidget *>(dblckFilialOrigem)
                                               : dblckFilial)
            ->setFocus();
        return;
    }
    // The rules wrote the header and its list; the header list is read again, on it.
    empenhos_.Cancel();
    // The save did not go through the dataset, so the window is returned to browsing by hand:
    // mode, grid, tab and status.
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    setStatus(QStringLiteral("Gravado"));
    // Reads the full list, not the last search, so that the saved header is sure to be looked for
    // among all rows. Locate then uses the branch kept in empenho, as the former current row is
    // gone.
    PesquisaEmpenhos(true);
    empenhos_.Locate(QStringLiteral("COD_DIV"), empenho.filial);
    HabilitaBotoesFiliais();
}

void TfrmEmpenhoFilial::actExcluirExecute()
{
    // Needs a current row and no edit in progress, since the key to delete is taken from that row.
    if (!browseMode() || !empenhos_.Active() || empenhos_.IsEmpty())
        return;
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("S")))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // Asked after the user confirms and before the deletion.
    app::exigeDireito(db_, db::currentCompany(), user.userCode, sistema(), menu(), item(),
                      app::Direito::Excluir);
    ExcluiEmpenho(db_, db::currentCompany(),
                  empenhos_.FieldByName(QStringLiteral("COD_DIV")).AsInteger());
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    // ExcluiEmpenho works on the database and not on the dataset, so the list is read again to
    // lose the deleted row.
    PesquisaEmpenhos(true);
}

} // namespace tarvo::purchasing

/*
 * Gives three point-of-sale maintenance windows, for card acquirers, withdrawal rules and branch
 * operators, one shared list-and-detail frame. The shared class owns the toolbar, the search and
 * the switch between list and editing, and leaves the record work to pesquisa, mostra, salva and
 * exclui of the concrete window. Row numbers handed to mostra and exclui index the result of the
 * last search, which the grid mirrors row for row; mostra takes -1 for a new record. Acquirers and
 * operators are edited as an in-memory copy that the toolbar's save action passes on for storing.
 */
#include "retail/ui/frm_cadastros_pdv.h"

#include "framework/core/errors.h"
#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// Builds a read-only grid in which one whole row is selected at a time, so the current row alone
// identifies the record to act on. The number of titles fixes the number of columns.
QTableWidget *grade(QWidget *pai, const QString &nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Amount or percentage edit with two decimals. The range starts at 0, so a negative figure cannot
// be entered, and a larger value set by code is cut to maximo.
QDoubleSpinBox *valor(QWidget *pai, const QString &nome, double maximo)
{
    auto *v = new QDoubleSpinBox(pai);
    v->setObjectName(nome);
    v->setDecimals(2);
    v->setRange(0, maximo);
    v->setAlignment(Qt::AlignRight);
    v->setLocale(localeBrasil());
    return v;
}

// Branch edit limited to 0 to 999, which fits the three-digit form used when acquirer branches are
// listed.
QSpinBox *filial(QWidget *pai)
{
    auto *f = new QSpinBox(pai);
    f->setObjectName(u"edtFilial"_s);
    f->setRange(0, 999);
    return f;
}

// Writes the S/N flag. The reading side in the mostra methods treats only N as no, so a blank flag
// read from a record comes back as S once it is saved.
QString simNao(bool sim)
{
    return sim ? u"S"_s : u"N"_s;
}

} // namespace

// ---- shared ----

JanelaCadastroPdv::JanelaCadastroPdv(db::Database &db, const QString &titulo,
                                     ui::ChaveMenu direitos, QStringList colunas,
                                     QStringList titulos, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), colunas_(std::move(colunas)),
      direitos_(std::move(direitos))
{
    // colunas and titulos must run parallel: the titles size the grid, while Pesquisa fills cell c
    // from colunas_[c]. The constructor does not search, because the pesquisa override of the
    // concrete window does not exist yet at this point; each concrete constructor does so at its
    // end.
    setWindowTitle(titulo);
    // The five actions go in front of actAjuda, in this order.
    tlbButton->insertActions(actAjuda, {actNovo, actAlterar, actSalvar, actCancelar, actExcluir});
    const auto liga = [this](QAction *a, void (JanelaCadastroPdv::*f)()) {
        connect(a, &QAction::triggered, this, [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    // These connections cover toolbar use only. A double click on the list calls actAlterarExecute
    // directly, which is one reason why the Execute methods check the rights themselves.
    liga(actNovo, &JanelaCadastroPdv::actNovoExecute);
    liga(actAlterar, &JanelaCadastroPdv::actAlterarExecute);
    liga(actSalvar, &JanelaCadastroPdv::actSalvarExecute);
    liga(actCancelar, &JanelaCadastroPdv::actCancelarExecute);
    liga(actExcluir, &JanelaCadastroPdv::actExcluirExecute);

    auto *layout = new QVBoxLayout(body());
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    auto *pagina = new QWidget(pgcPrincipal);
    auto *lista = new QVBoxLayout(pagina);
    auto *linha = new QHBoxLayout;
    edtPesquisa = new QLineEdit(pagina);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    chkSemelhanca = new QCheckBox(u"Por Semelhança"_s, pagina);
    chkSemelhanca->setObjectName(u"chkSemelhanca"_s);
    chkSemelhanca->setChecked(true);
    chkTodos = new QCheckBox(u"Todos os registros"_s, pagina);
    chkTodos->setObjectName(u"chkTodos"_s);
    auto *pesquisar = new QPushButton(u"Pesquisar"_s, pagina);
    pesquisar->setObjectName(u"btnPesquisar"_s);
    connect(pesquisar, &QPushButton::clicked, this, [this] { ui::guarded([this] { Pesquisa(); }); });
    connect(edtPesquisa, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { Pesquisa(); }); });
    linha->addWidget(new QLabel(u"Pesquisa:"_s, pagina));
    linha->addWidget(edtPesquisa, 1);
    linha->addWidget(chkSemelhanca);
    linha->addWidget(chkTodos);
    linha->addWidget(pesquisar);
    lista->addLayout(linha);
    grdLista = grade(pagina, u"grdLista"_s, titulos);
    connect(grdLista, &QTableWidget::cellDoubleClicked, this,
            [this] { ui::guarded([this] { actAlterarExecute(); }); });
    lista->addWidget(grdLista, 1);
    // The detail page starts empty; the concrete constructor puts its own layout on it. The order
    // of the two tabs matters, since editando selects them by index, 0 for the list and 1 for the
    // details.
    detalhe_ = new QWidget(pgcPrincipal);
    pgcPrincipal->addTab(pagina, u"Lista"_s);
    pgcPrincipal->addTab(detalhe_, u"Detalhes"_s);
    layout->addWidget(pgcPrincipal);
}

// Applies the user's rights for this menu item to Novo, Alterar and Excluir on the first show
// only, so hiding and showing the window again costs no further lookup.
void JanelaCadastroPdv::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (direitosAplicados_)
        return;
    // Set before the lookup, so a lookup that throws is not repeated by the next show.
    direitosAplicados_ = true;
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    ui::AplicaPermissoesPorItemMenu(db_, usuario.userCode, db::currentCompany(),
                                    direitos_.sistema, direitos_.menu, direitos_.item, actNovo,
                                    actAlterar, actExcluir);
}

// Runs the search and refills the grid so that grid row r is always row r of lista_. Sorting or
// filtering the grid alone would break that match and make linhaAtual point at another record.
void JanelaCadastroPdv::Pesquisa()
{
    // With all records ticked the typed text is ignored and an empty filter is passed instead; the
    // similarity choice is passed either way.
    lista_ = pesquisa(chkTodos->isChecked() ? QString() : edtPesquisa->text(),
                      chkSemelhanca->isChecked());
    grdLista->setRowCount(int(lista_.size()));
    for (int r = 0; r < int(lista_.size()); ++r)
        for (int c = 0; c < int(colunas_.size()); ++c) {
            // The format follows the column name, so a new column is shown as money simply by
            // starting with VALOR_. TEMPO_BLOQUEIO does not, and stays a plain number. A null
            // amount converts to 0 and shows as zero, not as a blank.
            const QVariant v = lista_.value(r, colunas_[c]);
            // Money columns: two decimals, right-aligned.
            const bool valor = colunas_[c].startsWith(u"VALOR_"_s);
            auto *item = new QTableWidgetItem(
                valor ? localeBrasil().toString(v.toDouble(), 'f', 2)
                      : v.toString());
            if (valor)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdLista->setItem(r, c, item);
        }
    // Selecting the first row also makes it current, so Alterar and Excluir have a target at once.
    // After a save this means the selection returns to the top and not to the record just saved.
    if (!lista_.isEmpty())
        grdLista->selectRow(0);
}

// Returns the current row, or -1 when there is none or when it lies outside the last search
// result. Callers treat a negative value as nothing to act on.
int JanelaCadastroPdv::linhaAtual() const
{
    const int linha = grdLista->currentRow();
    return linha >= 0 && linha < int(lista_.size()) ? linha : -1;
}

// Switches the whole window between browsing and editing: while editing only Salvar and Cancelar
// are enabled, otherwise only the other three. It takes no account of rights and would enable an
// action the user may not use, so the Execute methods ask ui::acaoRetirada again.
void JanelaCadastroPdv::editando(bool sim)
{
    detalhe_->setEnabled(sim);
    actNovo->setEnabled(!sim);
    actAlterar->setEnabled(!sim);
    actExcluir->setEnabled(!sim);
    actSalvar->setEnabled(sim);
    actCancelar->setEnabled(sim);
    pgcPrincipal->setCurrentIndex(sim ? 1 : 0);
}

void JanelaCadastroPdv::actNovoExecute()
{
    if (ui::acaoRetirada(actNovo))
        return;
    novo_ = true;
    // The record is loaded before the switch to editing; if loading throws, the window stays in
    // browsing mode.
    mostra(-1);
    editando(true);
}

void JanelaCadastroPdv::actAlterarExecute()
{
    if (ui::acaoRetirada(actAlterar) || linhaAtual() < 0)
        return;
    novo_ = false;
    mostra(linhaAtual());
    editando(true);
}

// Only leaves editing mode. Nothing has to be undone on the form, because the next mostra fills it
// afresh.
void JanelaCadastroPdv::actCancelarExecute()
{
    editando(false);
}

void JanelaCadastroPdv::actSalvarExecute()
{
    // novo_, set by the last Novo or Alterar, decides which right applies: saving a new record
    // needs the right to create, saving an existing one the right to alter.
    if (ui::acaoRetirada(novo_ ? actNovo : actAlterar))
        return;
    // A refusal has already been shown by salva. Returning here keeps the window in editing mode
    // with the input intact, and an exception has the same effect because editando(false) is not
    // reached.
    if (!salva(novo_))
        return;
    editando(false);
    Pesquisa();
}

// Deletes the current row after confirmation. exclui returns the reason for a refusal, or an empty
// text when the deletion went through; only then is the list searched again.
void JanelaCadastroPdv::actExcluirExecute()
{
    if (ui::acaoRetirada(actExcluir) || linhaAtual() < 0)
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"N"_s))
        return;
    const QString recusa = exclui(linhaAtual());
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    Pesquisa();
}

// ---- acquirers ----

// Picks the row of a stored code; a code its list no longer holds is kept as a row of its own,
// so that saving the acquirer never drops it.
static void escolheCodigo(QComboBox *lista, const QString &codigo)
{
    // Codes are compared without surrounding blanks, so a stored "17 " finds the row "17". An
    // empty code finds the blank row each list starts with. A row added here stays in the list for
    // as long as the window lives, also for the acquirers opened later.
    int i = lista->findData(codigo.trimmed());
    if (i < 0) {
        lista->addItem(codigo.trimmed(), codigo.trimmed());
        i = lista->count() - 1;
    }
    lista->setCurrentIndex(i);
}

TfrmCredenciadorasCartao::TfrmCredenciadorasCartao(QWidget *parent)
    : TfrmCredenciadorasCartao(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The key Vendas, 6, 7 is the one showEvent looks up the rights by. Columns and titles are given
// in the same order, as the shared grid requires.
TfrmCredenciadorasCartao::TfrmCredenciadorasCartao(db::Database &db, QWidget *parent)
    : JanelaCadastroPdv(db, u":: Credenciadoras de Cartões ::"_s, {u"Vendas"_s, 6, 7},
                        {u"COD_CRED"_s, u"DESCRICAO"_s, u"ATIVO"_s, u"USUARIO_CAD"_s,
                         u"USUARIO_ALT"_s},
                        {u"Código"_s, u"Descrição"_s, u"Ativo"_s, u"Usuário Cad."_s,
                         u"Usuário Alt."_s},
                        parent)
{
    setObjectName(u"frmCredenciadorasCartao"_s);
    auto *form = new QFormLayout(paginaDetalhe());
    edtDescricao = new QLineEdit(paginaDetalhe());
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(50);
    form->addRow(u"Descrição"_s, edtDescricao);
    chkAtivo = new QCheckBox(u"Ativo"_s, paginaDetalhe());
    chkAtivo->setObjectName(u"chkAtivo"_s);
    form->addRow(QString(), chkAtivo);
    auto *filiais = new QHBoxLayout;
    edtFilial = filial(paginaDetalhe());
    btnAdicionarFilial = new QPushButton(u"Adicionar"_s, paginaDetalhe());
    btnAdicionarFilial->setObjectName(u"btnAdicionarFilial"_s);
    btnRemoverFilial = new QPushButton(u"Remover"_s, paginaDetalhe());
    btnRemoverFilial->setObjectName(u"btnRemoverFilial"_s);
    connect(btnAdicionarFilial, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarFilialClick(); }); });
    connect(btnRemoverFilial, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnRemoverFilialClick(); }); });
    filiais->addWidget(edtFilial);
    filiais->addWidget(btnAdicionarFilial);
    filiais->addWidget(btnRemoverFilial);
    filiais->addStretch();
    form->addRow(u"Filial"_s, filiais);
    lstFiliais = new QListWidget(paginaDetalhe());
    lstFiliais->setObjectName(u"lstFiliais"_s);
    lstFiliais->setMaximumHeight(110);
    form->addRow(u"Filiais"_s, lstFiliais);
    // Creates one integration code list. Its first row is blank with an empty code, which stands
    // for no code and lets the user clear a stored one.
    const auto codigo = [&](QComboBox *&lista, const QString &nome, const QString &rotulo) {
        lista = new QComboBox(paginaDetalhe());
        lista->setObjectName(nome);
        lista->addItem(QString(), QString());
        form->addRow(rotulo, lista);
    };
    codigo(cbbStarit, u"cbbStarit"_s, u"Código de integração - Credenciadora Star-IT"_s);
    codigo(cbbFinalizadora, u"cbbFinalizadora"_s, u"Código de integração - Finalizadora Star-IT"_s);
    // The doubled ampersand shows as a single one; a lone one would be taken as the marker of a
    // shortcut key.
    codigo(cbbPaygo, u"cbbPaygo"_s, u"Código de integração - Credenciadora Pay&&Go"_s);
    codigo(cbbBandeira, u"cbbBandeira"_s, u"Código de integração - Bandeira Pay&&Go"_s);
    // A list that cannot be read stops the ones after it, each shown with its own message.
    const std::pair<QComboBox *, ListaCodigosTef> listas[] = {
        {cbbStarit, ListaCodigosTef::CredenciadoraStarit},
        {cbbFinalizadora, ListaCodigosTef::FinalizadoraStarit},
        {cbbPaygo, ListaCodigosTef::CredenciadoraPaygo},
        {cbbBandeira, ListaCodigosTef::BandeiraPaygo}};
    // Each list is fetched whole before its first row is added, so a failing list holds just its
    // blank row. The window still opens, and codes already stored survive a save because
    // escolheCodigo adds them when the record is shown.
    for (const auto &[combo, qual] : listas) {
        try {
            for (const CodigoTef &c : CodigosTef(db_, qual))
                combo->addItem(c.codigo + u" - "_s + c.descricao, c.codigo);
        } catch (const std::exception &e) {
            MensagemSistema(ErroCodigosTef(qual) + u"\nMsg.Original: "_s + errorMessage(e),
                            u"E"_s);
            break;
        }
    }
    editando(false);
    Pesquisa();
}

db::RowSet TfrmCredenciadorasCartao::pesquisa(const QString &texto, bool semelhanca)
{
    return PesquisaCredenciadoras(db_, db::currentCompany(), texto, semelhanca);
}

// Redraws the branches in the order of atual_.filiais, with branch 7 shown as 007. Row i of the
// list must stay element i of atual_.filiais, since removal relies on it.
void TfrmCredenciadorasCartao::mostraFiliais()
{
    lstFiliais->clear();
    for (int f : std::as_const(atual_.filiais))
        lstFiliais->addItem(QString::number(f).rightJustified(3, u'0'));
}

// Loads the acquirer into atual_, the copy that the branch buttons and salva work on. It starts
// out blank for the current company, which is what a new record uses and also what is left when
// the chosen acquirer can no longer be read.
void TfrmCredenciadorasCartao::mostra(int linha)
{
    atual_ = {};
    atual_.empresa = db::currentCompany();
    if (linha >= 0)
        atual_ = LeCredenciadora(db_, atual_.empresa, lista().value(linha, u"COD_CRED"_s).toInt())
                     .value_or(atual_);
    edtDescricao->setText(atual_.descricao);
    // Only N clears the box; any other value, blank included, counts as active.
    chkAtivo->setChecked(atual_.ativo != u"N"_s);
    escolheCodigo(cbbStarit, atual_.codIntStarit);
    escolheCodigo(cbbFinalizadora, atual_.codFinalizadoraStarit);
    escolheCodigo(cbbPaygo, atual_.codIntPaygo);
    // A brand code of 0 means none and is shown as the blank row. salva turns it back, since an
    // empty text converts to 0.
    escolheCodigo(cbbBandeira, atual_.codBandeiraPaygo ? QString::number(atual_.codBandeiraPaygo)
                                                       : QString());
    mostraFiliais();
    edtDescricao->setFocus();
}

void TfrmCredenciadorasCartao::btnAdicionarFilialClick()
{
    // The branch is posted to the in-memory list only and stored with the acquirer on save. The
    // list is redrawn whether or not a notice came back.
    const QString aviso = PostaFilialCredenciadora(atual_.filiais, edtFilial->value());
    mostraFiliais();
    if (!aviso.isEmpty())
        MensagemSistema(aviso, u"I"_s);
}

void TfrmCredenciadorasCartao::btnRemoverFilialClick()
{
    const int i = lstFiliais->currentRow();
    // With no row selected the index is -1 and nothing is removed.
    if (i >= 0 && i < atual_.filiais.size())
        atual_.filiais.removeAt(i);
    mostraFiliais();
}

// Copies the form over atual_ and saves it. The flag for a new record is not needed, since atual_
// was prepared by mostra for either case; its branch list is already up to date from the two
// buttons. A refusal is shown and false keeps the window editing.
bool TfrmCredenciadorasCartao::salva(bool /*novo*/)
{
    atual_.descricao = edtDescricao->text();
    atual_.ativo = simNao(chkAtivo->isChecked());
    atual_.codIntStarit = cbbStarit->currentData().toString();
    atual_.codFinalizadoraStarit = cbbFinalizadora->currentData().toString();
    atual_.codIntPaygo = cbbPaygo->currentData().toString();
    atual_.codBandeiraPaygo = cbbBandeira->currentData().toString().toInt();
    const ResultadoSalvaCredenciadora r =
        SalvaCredenciadora(db_, atual_, db::currentNickname());
    if (r.recusa) {
        MensagemSistema(r.recusa->mensagem, u"I"_s);
        return false;
    }
    return true;
}

QString TfrmCredenciadorasCartao::exclui(int linha)
{
    return ExcluiCredenciadora(db_, db::currentCompany(),
                               lista().value(linha, u"COD_CRED"_s).toInt());
}

// ---- withdrawal rules ----

TfrmPDVControleSangria::TfrmPDVControleSangria(QWidget *parent)
    : TfrmPDVControleSangria(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Here the rights key is Vendas, 6, 9. Two of the columns start with VALOR_ and are therefore
// formatted as money by Pesquisa.
TfrmPDVControleSangria::TfrmPDVControleSangria(db::Database &db, QWidget *parent)
    : JanelaCadastroPdv(db, u":: Controle para Sangria PDV ::"_s, {u"Vendas"_s, 6, 9},
                        {u"COD_DIV"_s, u"RAZAO_SOCIAL"_s, u"VALOR_INICIO"_s, u"VALOR_BLOQUEIO"_s,
                         u"TEMPO_BLOQUEIO"_s, u"ATIVO"_s},
                        {u"Código"_s, u"Razão Social"_s, u"Valor R$ início"_s,
                         u"Valor R$ bloqueio"_s, u"Tempo bloqueio"_s, u"Regra ativa"_s},
                        parent)
{
    setObjectName(u"frmPDVControleSangria"_s);
    auto *form = new QFormLayout(paginaDetalhe());
    edtFilial = filial(paginaDetalhe());
    form->addRow(u"Filial"_s, edtFilial);
    edtValorInicio = valor(paginaDetalhe(), u"edtValorInicio"_s, 9999999.99);
    form->addRow(u"Valor R$ para início do alerta"_s, edtValorInicio);
    edtValorBloqueio = valor(paginaDetalhe(), u"edtValorBloqueio"_s, 9999999.99);
    form->addRow(u"Valor R$ para bloqueio da venda"_s, edtValorBloqueio);
    edtTempoBloqueio = new QSpinBox(paginaDetalhe());
    edtTempoBloqueio->setObjectName(u"edtTempoBloqueio"_s);
    edtTempoBloqueio->setRange(0, 99999);
    form->addRow(u"Tempo em minutos para bloqueio da venda"_s, edtTempoBloqueio);
    chkAtivo = new QCheckBox(u"Regra ativa"_s, paginaDetalhe());
    chkAtivo->setObjectName(u"chkAtivo"_s);
    form->addRow(QString(), chkAtivo);
    auto *dica = new QLabel(u"DICA! Caso informado bloqueio por valor e tempo, o Zorbel bloqueará o "
                            "que for atingido primeiro"_s,
                            paginaDetalhe());
    dica->setWordWrap(true);
    form->addRow(dica);
    chkSemelhanca->setText(u"Por Semelhança"_s);
    editando(false);
    Pesquisa();
}

db::RowSet TfrmPDVControleSangria::pesquisa(const QString &texto, bool semelhanca)
{
    return PesquisaControlesSangria(db_, db::currentCompany(), texto, semelhanca);
}

// Fills the form straight from the search result without reading the rule again, so it shows the
// values as of the last search. A new rule starts with zeros and active.
void TfrmPDVControleSangria::mostra(int linha)
{
    // The branch can be chosen for a new rule only. Together with the company it identifies the
    // rule, as the deletion shows, so changing it on an existing one would point at a different
    // rule.
    edtFilial->setEnabled(linha < 0);
    edtFilial->setValue(linha < 0 ? 0 : lista().value(linha, u"COD_DIV"_s).toInt());
    edtValorInicio->setValue(linha < 0 ? 0 : lista().value(linha, u"VALOR_INICIO"_s).toDouble());
    edtValorBloqueio->setValue(linha < 0 ? 0
                                         : lista().value(linha, u"VALOR_BLOQUEIO"_s).toDouble());
    edtTempoBloqueio->setValue(linha < 0 ? 0 : lista().value(linha, u"TEMPO_BLOQUEIO"_s).toInt());
    chkAtivo->setChecked(linha < 0 || lista().value(linha, u"ATIVO"_s).toString() != u"N"_s);
    edtFilial->setFocus();
}

bool TfrmPDVControleSangria::salva(bool novo)
{
    // The values are matched to the fields by position alone. The start and block amounts are both
    // doubles, so exchanging them would still compile and would swap the alert and the block.
    const ControleSangriaEdicao regra{db::currentCompany(),       edtFilial->value(),
                                      novo,                       edtValorInicio->value(),
                                      edtValorBloqueio->value(),  edtTempoBloqueio->value(),
                                      simNao(chkAtivo->isChecked())};
    if (auto recusa = SalvaControleSangria(db_, regra, db::currentNickname())) {
        MensagemSistema(*recusa, u"I"_s);
        return false;
    }
    return true;
}

// This deletion has no refusal to report, so the empty text returned lets actExcluirExecute go on
// to refresh the list.
QString TfrmPDVControleSangria::exclui(int linha)
{
    ExcluiControleSangria(db_, db::currentCompany(), lista().value(linha, u"COD_DIV"_s).toInt());
    return {};
}

// ---- operators ----

TfrmPDVUsuarios::TfrmPDVUsuarios(QWidget *parent)
    : TfrmPDVUsuarios(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Rights key Vendas, 6, 8. The list shows branches, not operators; the operators of the chosen
// branch appear in a second grid on the detail page.
TfrmPDVUsuarios::TfrmPDVUsuarios(db::Database &db, QWidget *parent)
    : JanelaCadastroPdv(db, u":: Usuários PDV ::"_s, {u"Vendas"_s, 6, 8},
                        {u"COD_DIV"_s, u"FILIAL_DESC"_s, u"USUARIO_CAD"_s, u"USUARIO_ALT"_s},
                        {u"Filial"_s, u"Razão Social"_s, u"Usuário Cad."_s, u"Usuário Alt."_s},
                        parent)
{
    setObjectName(u"frmPDVUsuarios"_s);
    auto *layout = new QVBoxLayout(paginaDetalhe());
    auto *topo = new QFormLayout;
    edtFilial = filial(paginaDetalhe());
    topo->addRow(u"Filial"_s, edtFilial);
    layout->addLayout(topo);
    grdUsuarios = grade(paginaDetalhe(), u"grdUsuarios"_s,
                        {u"Código"_s, u"Nome"_s, u"Tipo"_s, u"Ativo"_s});
    grdUsuarios->setMaximumHeight(130);
    // A click loads that operator into the edits below. Values typed for the previous one are
    // replaced unless they were taken over with the operator's own save button.
    connect(grdUsuarios, &QTableWidget::cellClicked, this,
            [this](int linha) { ui::guarded([this, linha] { mostraUsuario(linha); }); });
    layout->addWidget(grdUsuarios);
    auto *form = new QFormLayout;
    edtNome = new QLineEdit(paginaDetalhe());
    edtNome->setObjectName(u"edtNome"_s);
    edtNome->setMaxLength(15);
    form->addRow(u"Nome"_s, edtNome);
    // Password edits never show what is stored. They start empty, with a hint that empty means
    // unchanged, and cxbtnSalvarClick takes over only those with text in them.
    const auto senha = [&](QLineEdit *&edit, const QString &nome, const QString &rotulo) {
        edit = new QLineEdit(paginaDetalhe());
        edit->setObjectName(nome);
        edit->setMaxLength(16);
        edit->setEchoMode(QLineEdit::Password);
        edit->setPlaceholderText(u"(não alterada)"_s);
        form->addRow(rotulo, edit);
    };
    senha(edtSenha, u"edtSenha"_s, u"Senha de acesso"_s);
    cbTipo = new QComboBox(paginaDetalhe());
    cbTipo->setObjectName(u"cbTipo"_s);
    // mostraUsuario selects the type by position, so C has to stay at index 0 and G at index 1.
    cbTipo->addItem(u"Caixa"_s, u"C"_s);
    cbTipo->addItem(u"Gerente"_s, u"G"_s);
    form->addRow(u"Tipo"_s, cbTipo);
    chkAtivo = new QCheckBox(u"Ativo"_s, paginaDetalhe());
    chkAtivo->setObjectName(u"chkAtivo"_s);
    form->addRow(QString(), chkAtivo);
    senha(edtSenhaVrUnit, u"edtSenhaVrUnit"_s, u"* Digitação de valor unitário"_s);
    edtPercVrUnit = valor(paginaDetalhe(), u"edtPercVrUnit"_s, 999.99);
    form->addRow(u"% para alteração de valor unitário"_s, edtPercVrUnit);
    senha(edtSenhaDesconto, u"edtSenhaDesconto"_s, u"* Desconto Incondicional"_s);
    edtPercDesconto = valor(paginaDetalhe(), u"edtPercDesconto"_s, 999.99);
    form->addRow(u"% limite de Desconto Incondicional"_s, edtPercDesconto);
    auto *foto = new QHBoxLayout;
    edtFoto = new QLineEdit(paginaDetalhe());
    edtFoto->setObjectName(u"edtFoto"_s);
    edtFoto->setReadOnly(true);
    cxbtnFoto = new QPushButton(u"..."_s, paginaDetalhe());
    cxbtnFoto->setObjectName(u"cxbtnFoto"_s);
    connect(cxbtnFoto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { cxbtnFotoClick(); }); });
    foto->addWidget(edtFoto, 1);
    foto->addWidget(cxbtnFoto);
    form->addRow(u"Diretório da foto do colaborador"_s, foto);
    layout->addLayout(form);
    auto *botoes = new QHBoxLayout;
    const auto botao = [&](QPushButton *&b, const QString &nome, const QString &texto,
                           void (TfrmPDVUsuarios::*f)()) {
        b = new QPushButton(texto, paginaDetalhe());
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
        botoes->addWidget(b);
    };
    botao(cxbtnAdicionar, u"cxbtnAdicionar"_s, u"Adicionar"_s, &TfrmPDVUsuarios::cxbtnAdicionarClick);
    botao(cxbtnSalvar, u"cxbtnSalvar"_s, u"Salvar usuário"_s, &TfrmPDVUsuarios::cxbtnSalvarClick);
    botao(cxbtnRemover, u"cxbtnRemover"_s, u"Remover"_s, &TfrmPDVUsuarios::cxbtnRemoverClick);
    botao(cxbtnAtribuirSenhas, u"cxbtnAtribuirSenhas"_s, u"Atribuir Senhas"_s,
          &TfrmPDVUsuarios::cxbtnAtribuirSenhasClick);
    botoes->addStretch();
    layout->addLayout(botoes);
    layout->addWidget(painelSenhas(paginaDetalhe()));
    // Filled last because it copies the widget pointers; a widget created after this line would be
    // entered as null. abrePainelSenhas goes through this list, so a new control on the page that
    // must be locked during the password panel belongs here too.
    bloqueadosPeloPainel_ = {edtFilial,       grdUsuarios,  edtNome,
                             edtSenha,        cbTipo,       chkAtivo,
                             edtSenhaVrUnit,  edtPercVrUnit, edtSenhaDesconto,
                             edtPercDesconto, edtFoto,      cxbtnFoto,
                             cxbtnAdicionar,  cxbtnSalvar,  cxbtnRemover,
                             cxbtnAtribuirSenhas};
    chkSemelhanca->setText(u"Por Semelhança"_s);
    editando(false);
    Pesquisa();
}

db::RowSet TfrmPDVUsuarios::pesquisa(const QString &texto, bool semelhanca)
{
    return PesquisaFiliaisPdv(db_, db::currentCompany(), texto, semelhanca);
}

// Shows the operators not marked as removed, in list order. Grid rows and list indexes drift apart
// as soon as one is hidden, so a row must go through indiceDaLinha before it is used on
// filial_.usuarios.
void TfrmPDVUsuarios::mostraUsuarios()
{
    // The pointers refer to elements of filial_.usuarios and hold only while that list is not
    // changed, which is the case until the grid is filled.
    QList<const UsuarioPdv *> visiveis;
    for (const UsuarioPdv &u : std::as_const(filial_.usuarios))
        if (!u.removido)
            visiveis << &u;
    grdUsuarios->setRowCount(int(visiveis.size()));
    for (int r = 0; r < int(visiveis.size()); ++r) {
        const UsuarioPdv &u = *visiveis[r];
        const QStringList valores{QString::number(u.codigo), u.nome,
                                  u.tipo == u"G"_s ? u"Gerente"_s : u"Caixa"_s,
                                  u.ativo == u"N"_s ? u"Não"_s : u"Sim"_s};
        for (int c = 0; c < 4; ++c)
            grdUsuarios->setItem(r, c, new QTableWidgetItem(valores[c]));
    }
}

// The list index of the operator shown in grid row `linha` (removed ones are hidden).
static int indiceDaLinha(const FilialPdvEdicao &f, int linha)
{
    // visivel counts only operators that are not removed, as the increment is skipped for the
    // others. With the first and third of four removed, row 0 gives index 1 and row 1 gives index
    // 3. Row -1 matches nothing, because the count is already 0 at its first comparison, and
    // yields -1.
    for (int i = 0, visivel = -1; i < f.usuarios.size(); ++i)
        if (!f.usuarios[i].removido && ++visivel == linha)
            return i;
    return -1;
}

// Makes the operator in that grid row the current one and fills the edits. usuario_ is an index
// into the full list, or -1 for none, in which case the edits take the values of a default
// operator.
void TfrmPDVUsuarios::mostraUsuario(int linha)
{
    usuario_ = indiceDaLinha(filial_, linha);
    const UsuarioPdv u = usuario_ >= 0 ? filial_.usuarios[usuario_] : UsuarioPdv();
    edtNome->setText(u.nome);
    // Clearing keeps a password typed for one operator from being saved to the next.
    for (QLineEdit *s : {edtSenha, edtSenhaVrUnit, edtSenhaDesconto})
        s->clear();
    cbTipo->setCurrentIndex(u.tipo == u"G"_s ? 1 : 0);
    chkAtivo->setChecked(u.ativo != u"N"_s);
    edtPercVrUnit->setValue(u.percLimiteAltVrUnit);
    edtPercDesconto->setValue(u.percLimiteDescIncond);
    edtFoto->setText(u.diretorioImagem);
    cxbtnFoto->setEnabled(usuario_ >= 0);
}

// Starts a fresh copy of the branch in filial_, dropping whatever a cancelled edit left there. An
// existing branch gets its operators loaded and the first one shown; a new one starts without
// operators.
void TfrmPDVUsuarios::mostra(int linha)
{
    filial_ = {};
    filial_.empresa = db::currentCompany();
    filial_.novo = linha < 0;
    if (linha >= 0) {
        filial_.filial = lista().value(linha, u"COD_DIV"_s).toInt();
        filial_.usuarios = UsuariosFilialPdv(db_, filial_.empresa, filial_.filial);
    }
    edtFilial->setEnabled(linha < 0);
    edtFilial->setValue(filial_.filial);
    mostraUsuarios();
    mostraUsuario(filial_.usuarios.isEmpty() ? -1 : 0);
}

void TfrmPDVUsuarios::cxbtnAdicionarClick()
{
    // The new operator belongs to the branch from here on and is part of the next branch save,
    // even if the operator's own save button is never pressed.
    filial_.usuarios << NovoUsuarioPdv(filial_);
    mostraUsuarios();
    // The grid has to be redrawn first, since the new operator is found as its last row. Selecting
    // a row by code does not raise the click signal, so the edits are filled explicitly.
    mostraUsuario(grdUsuarios->rowCount() - 1);
    grdUsuarios->selectRow(grdUsuarios->rowCount() - 1);
    edtNome->setFocus();
}

void TfrmPDVUsuarios::cxbtnSalvarClick()
{
    if (usuario_ < 0)
        return;
    // Works on a copy, so an operator refused by the validation leaves the one in filial_
    // unchanged. The copy also carries what the edits do not hold, such as the photo path.
    // Accepted values reach the database only with the toolbar's save.
    UsuarioPdv u = filial_.usuarios[usuario_];
    u.nome = edtNome->text();
    u.tipo = cbTipo->currentData().toString();
    u.ativo = simNao(chkAtivo->isChecked());
    u.percLimiteAltVrUnit = edtPercVrUnit->value();
    u.percLimiteDescIncond = edtPercDesconto->value();
    // An empty edit leaves that entry of u.senhas as it was. The text is taken as typed, without
    // trimming.
    const auto typed = [&](QLineEdit *e, const QString &coluna) {
        if (!e->text().isEmpty())
            u.senhas[coluna] = e->text();
    };
    typed(edtSenha, u"SENHA"_s);
    typed(edtSenhaVrUnit, u"SENHA_DESBLOQ_VRUNIT"_s);
    typed(edtSenhaDesconto, u"SENHA_DESC_INCOND"_s);
    if (auto recusa = ValidaUsuarioPdv(u)) {
        MensagemSistema(recusa->mensagem, u"I"_s);
        return;
    }
    filial_.usuarios[usuario_] = u;
    mostraUsuarios();
}

void TfrmPDVUsuarios::cxbtnRemoverClick()
{
    const int indice = indiceDaLinha(filial_, grdUsuarios->currentRow());
    if (indice < 0)
        return;
    // The question is asked only when the removal answers that the operator has sales. Agreeing
    // marks the operator inactive and keeps it in the list; declining leaves it as it was.
    if (RemoveUsuarioPdv(db_, filial_, indice) == RemocaoUsuarioPdv::TemVendas &&
        ConfirmacaoSistema(u"Usuário já está relacionado a algum pedido do PDV! Não será possível "
                           "sua exclusão!\nDeseja inativar o cadastro para que o mesmo não seja "
                           "enviado ao Zorbel?"_s,
                           u"S"_s))
        filial_.usuarios[indice].ativo = u"N"_s;
    mostraUsuarios();
    // No operator stays current after a removal. With usuario_ at -1 the save, photo and password
    // buttons do nothing until another operator is chosen, so they cannot act on an outdated
    // index.
    mostraUsuario(-1);
}

// Builds the panel that sets one password for all of an operator's passwords. It is created hidden
// and opened and closed through abrePainelSenhas.
QWidget *TfrmPDVUsuarios::painelSenhas(QWidget *pai)
{
    pnlAtribuirSenhas = new QWidget(pai);
    pnlAtribuirSenhas->setObjectName(u"pnlAtribuirSenhas"_s);
    auto *layout = new QVBoxLayout(pnlAtribuirSenhas);
    layout->addWidget(new QLabel(
        u"Digite aqui a senha que será atribuída a TODAS as senhas do usuário"_s, pnlAtribuirSenhas));
    edtSenhaTodas = new QLineEdit(pnlAtribuirSenhas);
    edtSenhaTodas->setObjectName(u"edtSenhaTodas"_s);
    edtSenhaTodas->setMaxLength(16);
    edtSenhaTodas->setEchoMode(QLineEdit::Password);
    layout->addWidget(edtSenhaTodas);
    auto *botoes = new QHBoxLayout;
    // Takes a function object and not a method pointer as the buttons above do, because showing
    // and hiding share one method that differs only in its argument.
    const auto botao = [&](QPushButton *&b, const QString &nome, const QString &texto,
                           std::function<void()> f) {
        b = new QPushButton(texto, pnlAtribuirSenhas);
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, [f] { ui::guarded(f); });
        botoes->addWidget(b);
    };
    botao(btnSalvarSenhas, u"btnSalvarSenhas"_s, u"Salvar"_s, [this] { btnSalvarSenhasClick(); });
    botao(btnCancelarSenhas, u"btnCancelarSenhas"_s, u"Cancelar"_s,
          [this] { btnCancelarSenhasClick(); });
    botao(btnMostrarSenha, u"btnMostrarSenha"_s, u"Mostrar senha"_s,
          [this] { btnMostrarSenhaClick(true); });
    botao(btnEsconderSenha, u"btnEsconderSenha"_s, u"Esconder senha"_s,
          [this] { btnMostrarSenhaClick(false); });
    botoes->addStretch();
    layout->addLayout(botoes);
    pnlAtribuirSenhas->hide();
    return pnlAtribuirSenhas;
}

// Opens or closes the password panel. While it is open the listed controls and the toolbar's
// Salvar and Cancelar are locked, so the branch cannot be saved or left with the panel half filled
// in.
void TfrmPDVUsuarios::abrePainelSenhas(bool abrir)
{
    // Done on opening and on closing, so no typed password lingers and the panel starts masked
    // each time.
    edtSenhaTodas->clear();
    btnMostrarSenhaClick(false);
    pnlAtribuirSenhas->setVisible(abrir);
    for (QWidget *w : std::as_const(bloqueadosPeloPainel_))
        w->setEnabled(!abrir);
    actSalvar->setEnabled(!abrir);
    actCancelar->setEnabled(!abrir);
    // The loop has just enabled the photo button with the rest, but it needs a current operator,
    // as in mostraUsuario.
    if (!abrir)
        cxbtnFoto->setEnabled(usuario_ >= 0);
    else
        edtSenhaTodas->setFocus();
}

void TfrmPDVUsuarios::cxbtnAtribuirSenhasClick()
{
    if (usuario_ < 0)
        return;
    abrePainelSenhas(true);
}

void TfrmPDVUsuarios::btnSalvarSenhasClick()
{
    const QString senha = edtSenhaTodas->text();
    // Text made only of spaces assigns nothing and merely closes the panel. Otherwise the password
    // is passed on untrimmed, so leading or trailing spaces count. It goes to the operator in
    // memory and is stored with the branch.
    if (usuario_ >= 0 && !senha.trimmed().isEmpty())
        AtribuiSenhasUsuarioPdv(filial_.usuarios[usuario_], senha);
    abrePainelSenhas(false);
}

void TfrmPDVUsuarios::btnCancelarSenhasClick()
{
    abrePainelSenhas(false);
}

// Exactly one of the two buttons is enabled at a time, the one that changes the current display.
void TfrmPDVUsuarios::btnMostrarSenhaClick(bool mostrar)
{
    edtSenhaTodas->setEchoMode(mostrar ? QLineEdit::Normal : QLineEdit::Password);
    btnMostrarSenha->setEnabled(!mostrar);
    btnEsconderSenha->setEnabled(mostrar);
}

void TfrmPDVUsuarios::cxbtnFotoClick()
{
    if (usuario_ < 0)
        return;
    const QString arquivo = ui::EscolheArquivo(
        {.titulo = u"Foto do colaborador"_s,
         .inicio = filial_.usuarios[usuario_].diretorioImagem,
         .filtro = u"Imagens (*.bmp *.jpg *.jpeg *.png)"_s});
    // An empty name means nothing was chosen, and the previous photo path is kept.
    if (arquivo.isEmpty())
        return;
    // The path goes directly into the operator in memory and needs no press of the operator's save
    // button, which does not read this edit. Only the path is kept here, not the picture.
    filial_.usuarios[usuario_].diretorioImagem = arquivo;
    edtFoto->setText(arquivo);
}

// Saves the branch with the operators as they stand in filial_; text still in the operator edits
// is not included until it is taken over there.
bool TfrmPDVUsuarios::salva(bool /*novo*/)
{
    filial_.filial = edtFilial->value();
    ResultadoSalvaFilialPdv r = SalvaFilialPdv(db_, filial_, db::currentNickname());
    // When all operators are inactive the user must agree before the save is called again with the
    // confirming flag. Declining returns false and keeps the window editing.
    if (r.todosInativos) {
        if (!ConfirmacaoSistema(u"Todos os usuários estão INATIVOS. Deseja continuar?"_s, u"N"_s))
            return false;
        // The second result replaces the first, so the refusal check below covers both ways.
        r = SalvaFilialPdv(db_, filial_, db::currentNickname(), true);
    }
    if (r.recusa) {
        MensagemSistema(r.recusa->mensagem, u"I"_s);
        return false;
    }
    return true;
}

// Deletes by branch, as one list row stands for a whole branch, and hands any refusal text back to
// be shown.
QString TfrmPDVUsuarios::exclui(int linha)
{
    return ExcluiFilialPdv(db_, db::currentCompany(), lista().value(linha, u"COD_DIV"_s).toInt());
}

} // namespace tarvo::retail

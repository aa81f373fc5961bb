/*
 * Lets the user browse saved product analyses and change their description, active flag and list
 * of users with access. PesquisaAnalises loads the records into linhas_ and fills the grid so that
 * grid row i is linhas_[i]; atual() relies on this to find the selected record, and mostraAtual()
 * copies it to the detail and access tabs. actAlterarExecute sets editando_, which unlocks the
 * fields and stops row and tab changes from reloading them. actSalvarExecute hands an edited copy
 * and the chosen user codes to the saving function, then leaves editing and reloads the list.
 */
#include "purchasing/ui/frm_detalhes_analises_produtos.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

// Joins user and time for the detail tab; without a valid time the user stands alone, so a record
// never altered with an empty user shows an empty field.
QString quando(const QString &usuario, const QDateTime &data)
{
    return data.isValid() ? usuario + u" - "_s + data.toString(u"dd/MM/yyyy hh:mm:ss"_s) : usuario;
}

QString dataTexto(const QDateTime &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy hh:mm:ss"_s) : QString();
}

// The user's code travels with the item in Qt::UserRole, so it survives moves between the two
// lists and is read back on saving. An item built with its list as parent is inserted and owned by
// that list.
void preencheUsuarios(QListWidget *lista, const QList<UsuarioAcesso> &usuarios)
{
    lista->clear();
    for (const UsuarioAcesso &u : usuarios) {
        auto *item = new QListWidgetItem(u.nome, lista);
        item->setData(Qt::UserRole, u.codigo);
    }
}

} // namespace

TfrmDetalhesAnalisesProdutos::TfrmDetalhesAnalisesProdutos(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmDetalhesAnalisesProdutos"_s);
    setWindowTitle(Caption());
    // User name and company are read once here and used for every later search and save of this
    // window.
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    empresa_ = db::currentCompany();
    usuarioNome_ = user.name;
    // Analyses are created in the centre and never deleted.
    for (QAction *a : {actNovo, actExcluir, actCancelar}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    connect(actAlterar, &QAction::triggered, this, [this] { actAlterarExecute(); });
    connect(actSalvar, &QAction::triggered, this, [this] { actSalvarExecute(); });
    // Saving is enabled by actAlterarExecute and disabled again after a successful save.
    actSalvar->setEnabled(false);

    auto *layout = new QVBoxLayout(body());
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    layout->addWidget(pgcPrincipal);

    auto *lista = new QWidget(pgcPrincipal);
    auto *ll = new QVBoxLayout(lista);
    auto *pesquisa = new QHBoxLayout;
    auto *semelhanca = new QRadioButton(u"Descrição"_s, lista);
    semelhanca->setChecked(true);
    pesquisa->addWidget(semelhanca);
    pesquisa->addWidget(new QLabel(u"Por Semelhança"_s, lista));
    edtTxtPesquisa = new QLineEdit(lista);
    edtTxtPesquisa->setObjectName(u"edtTxtPesquisa"_s);
    pesquisa->addWidget(edtTxtPesquisa, 1);
    ckbTodosRegistros = new QCheckBox(u"Todos os registros"_s, lista);
    ckbTodosRegistros->setObjectName(u"ckbTodosRegistros"_s);
    // Checked before its signal is connected further down, so no search starts while the widgets
    // are still being built.
    ckbTodosRegistros->setChecked(true);
    pesquisa->addWidget(ckbTodosRegistros);
    ll->addLayout(pesquisa);
    dbgAnalises = new QTableWidget(lista);
    dbgAnalises->setObjectName(u"dbgAnalises"_s);
    dbgAnalises->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgAnalises->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgAnalises->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgAnalises->verticalHeader()->setVisible(false);
    // The nine headings must keep the order of the texts that PesquisaAnalises writes into each
    // row.
    dbgAnalises->setColumnCount(9);
    dbgAnalises->setHorizontalHeaderLabels(
        {u"Código"_s, u"Descrição"_s, u"Ativo"_s, u"Data Cadastro"_s, u"Usuário Cadastro"_s,
         u"Data Alteração"_s, u"Usuário Alteração"_s, u"Data Inativação"_s,
         u"Usuário Inativação"_s});
    ll->addWidget(dbgAnalises);
    pgcPrincipal->addTab(lista, u"...&Lista..."_s);

    auto *detalhe = new QWidget(pgcPrincipal);
    auto *fl = new QFormLayout(detalhe);
    edtCodigo = new QLineEdit(detalhe);
    edtCodigo->setReadOnly(true);
    edtDescricao = new QLineEdit(detalhe);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(60);
    ckbAtivo = new QCheckBox(u"Análise Ativa"_s, detalhe);
    ckbAtivo->setObjectName(u"ckbAtivo"_s);
    edtCriacao = new QLineEdit(detalhe);
    edtAlteracao = new QLineEdit(detalhe);
    edtInativacao = new QLineEdit(detalhe);
    for (QLineEdit *e : {edtCriacao, edtAlteracao, edtInativacao})
        e->setReadOnly(true);
    fl->addRow(u"Código"_s, edtCodigo);
    fl->addRow(u"Descrição"_s, edtDescricao);
    fl->addRow(QString(), ckbAtivo);
    fl->addRow(u"Cadastro"_s, edtCriacao);
    fl->addRow(u"Alteração"_s, edtAlteracao);
    fl->addRow(u"Inativação"_s, edtInativacao);
    pgcPrincipal->addTab(detalhe, u"...&Detalhe..."_s);

    auto *acesso = new QWidget(pgcPrincipal);
    auto *gl = new QGridLayout(acesso);
    lstDisponiveis = new QListWidget(acesso);
    lstDisponiveis->setObjectName(u"lstDisponiveis"_s);
    lstSelecionados = new QListWidget(acesso);
    lstSelecionados->setObjectName(u"lstSelecionados"_s);
    gl->addWidget(new QLabel(u"Usuários disponíveis"_s, acesso), 0, 0);
    gl->addWidget(new QLabel(u"Usuários selecionados"_s, acesso), 0, 2);
    gl->addWidget(lstDisponiveis, 1, 0);
    gl->addWidget(lstSelecionados, 1, 2);
    auto *botoes = new QVBoxLayout;
    const struct {
        const char *texto;
        QString dica;
        bool para, todos;
    } moves[] = {{">", u"Atribui acesso"_s, true, false},
                 {">>", u"Atribui acesso a todos usuários"_s, true, true},
                 {"<", u"Retira acesso"_s, false, false},
                 {"<<", u"Retira acesso de todos usuários"_s, false, true}};
    for (const auto &m : moves) {
        auto *b = new QToolButton(acesso);
        b->setText(QString::fromLatin1(m.texto));
        b->setToolTip(m.dica);
        // Copied to locals because the lambda outlives the moves table, which ends with the
        // constructor.
        const bool para = m.para, todos = m.todos;
        connect(b, &QToolButton::clicked, this, [this, para, todos] {
            if (para)
                move(lstDisponiveis, lstSelecionados, todos);
            else
                move(lstSelecionados, lstDisponiveis, todos);
        });
        botoes->addWidget(b);
    }
    gl->addLayout(botoes, 1, 1);
    pgcPrincipal->addTab(acesso, u"...&Acesso..."_s);

    connect(edtTxtPesquisa, &QLineEdit::textEdited, this, [this] {
        ckbTodosRegistros->setChecked(false);
        PesquisaAnalises();
    });
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this] { PesquisaAnalises(); });
    connect(dbgAnalises, &QTableWidget::currentCellChanged, this, [this] {
        if (!editando_)
            mostraAtual();
    });
    // Outside editing, a tab change reads the access lists again. While editing, that would throw
    // away user moves not yet saved.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (!editando_)
            CarregaUsuariosAcesso();
    });
    resize(900, 520);
    // Has to come last, since the search fills the grid, the detail fields and the access lists
    // created above.
    PesquisaAnalises();
}

QString TfrmDetalhesAnalisesProdutos::Caption()
{
    return u":: Análises de Produtos ::"_s;
}

void TfrmDetalhesAnalisesProdutos::PesquisaAnalises()
{
    // Remembers the selected record by code, because atual() points into linhas_, which the next
    // statement replaces. Zero stands for no selection.
    const int codigo = atual() ? atual()->codigo : 0;
    // The namespace is spelled out to reach the free function; the bare name would find this
    // method.
    linhas_ = purchasing::PesquisaAnalises(db_, empresa_, edtTxtPesquisa->text(),
                                           ckbTodosRegistros->isChecked());
    dbgAnalises->setRowCount(static_cast<int>(linhas_.size()));
    // Row to select after reloading: the one that was current if it is still listed, else the
    // first. If code 7 was selected and now sits at index 2, row 2 is chosen; if the filter
    // dropped it, row 0.
    int linha = 0;
    for (int i = 0; i < linhas_.size(); ++i) {
        const RegistroAnalise &r = linhas_[i];
        const QStringList textos{QString::number(r.codigo), r.descricao,
                                 r.ativo ? u"S"_s : u"N"_s, dataTexto(r.dataCriacao),
                                 r.usuarioCriacao, dataTexto(r.dataAlteracao), r.usuarioAlteracao,
                                 dataTexto(r.dataInativacao), r.usuarioInativacao};
        for (int c = 0; c < textos.size(); ++c)
            dbgAnalises->setItem(i, c, new QTableWidgetItem(textos[c]));
        if (r.codigo == codigo)
            linha = i;
    }
    if (!linhas_.isEmpty())
        dbgAnalises->setCurrentCell(linha, 0);
    // Called even after setCurrentCell, which sends no signal when the current cell stays the same
    // although its record may have changed. With an empty list it clears the fields.
    mostraAtual();
}

// The pointer is valid until linhas_ is next replaced. The range check covers an empty grid (row
// -1) and the moments during a reload when the grid and linhas_ differ in length.
const RegistroAnalise *TfrmDetalhesAnalisesProdutos::atual() const
{
    const int row = dbgAnalises ? dbgAnalises->currentRow() : -1;
    return row >= 0 && row < linhas_.size() ? &linhas_[row] : nullptr;
}

// Also sets what may be touched: the fields follow editando_, and Alterar needs a record and no
// edit in progress. Without a record everything is blanked.
void TfrmDetalhesAnalisesProdutos::mostraAtual()
{
    const RegistroAnalise *r = atual();
    edtCodigo->setText(r ? QString::number(r->codigo) : QString());
    edtDescricao->setText(r ? r->descricao : QString());
    ckbAtivo->setChecked(r && r->ativo);
    edtCriacao->setText(r ? quando(r->usuarioCriacao, r->dataCriacao) : QString());
    edtAlteracao->setText(r ? quando(r->usuarioAlteracao, r->dataAlteracao) : QString());
    edtInativacao->setText(r ? quando(r->usuarioInativacao, r->dataInativacao) : QString());
    edtDescricao->setReadOnly(!editando_);
    ckbAtivo->setEnabled(editando_);
    actAlterar->setEnabled(r && !editando_);
    CarregaUsuariosAcesso();
}

// Replaces both user lists with the stored state of the current record, or with what the query
// gives for code 0 when there is none. Unsaved moves are lost, so the signal handlers skip it
// while editing.
void TfrmDetalhesAnalisesProdutos::CarregaUsuariosAcesso()
{
    const RegistroAnalise *r = atual();
    const AcessoAnalise a = purchasing::CarregaUsuariosAcesso(db_, empresa_, r ? r->codigo : 0);
    preencheUsuarios(lstDisponiveis, a.disponiveis);
    preencheUsuarios(lstSelecionados, a.selecionados);
}

void TfrmDetalhesAnalisesProdutos::actAlterarExecute()
{
    if (!atual())
        return;
    editando_ = true;
    edtDescricao->setReadOnly(false);
    ckbAtivo->setEnabled(true);
    actAlterar->setEnabled(false);
    actSalvar->setEnabled(true);
    // Editing starts from the access stored now, not from what was read when the row was selected.
    CarregaUsuariosAcesso();
}

void TfrmDetalhesAnalisesProdutos::move(QListWidget *de, QListWidget *para, bool todos)
{
    if (!editando_)
        return;
    // The items are collected before the first is taken, because taking one shifts the rows behind
    // it. For the same reason the loop asks for each item's row just before taking it. With no
    // current item the list is empty and nothing moves.
    const QList<QListWidgetItem *> itens =
        todos ? de->findItems(u"*"_s, Qt::MatchWildcard)
              : (de->currentItem() ? QList<QListWidgetItem *>{de->currentItem()}
                                   : QList<QListWidgetItem *>{});
    // takeItem releases the item from its list and addItem gives it to the other, so it always
    // ends up with an owner.
    for (QListWidgetItem *item : itens)
        para->addItem(de->takeItem(de->row(item)));
    para->sortItems();
}

void TfrmDetalhesAnalisesProdutos::actSalvarExecute()
{
    const RegistroAnalise *atualRow = atual();
    if (!editando_ || !atualRow)
        return;
    // Works on a copy, so a refused save leaves linhas_ as it was loaded.
    RegistroAnalise r = *atualRow;
    r.descricao = edtDescricao->text().trimmed().toUpper();
    r.ativo = ckbAtivo->isChecked();
    QList<int> usuarios;
    // The selected list as it stands now is passed whole, not as a set of changes.
    for (int i = 0; i < lstSelecionados->count(); ++i)
        usuarios.append(lstSelecionados->item(i)->data(Qt::UserRole).toInt());
    const ResultadoAnalise s = SalvaDetalhesAnalise(db_, empresa_, r, usuarios, usuarioNome_);
    if (!s.ok) {
        // The tab to show is picked by the first word of the refusal: "Informe" leads to the
        // description, "Atribua" to the users. Rewording those messages in the saving rules would
        // lose the jump. Editing goes on after any refusal.
        if (s.mensagem.startsWith(u"Informe"_s)) {
            pgcPrincipal->setCurrentIndex(1);
            edtDescricao->setFocus();
        } else if (s.mensagem.startsWith(u"Atribua"_s)) {
            pgcPrincipal->setCurrentIndex(2);
            lstDisponiveis->setFocus();
        }
        MensagemSistema(s.mensagem, s.tipo);
        return;
    }
    // Cleared before the reload, so that mostraAtual, called from PesquisaAnalises, locks the
    // fields and enables Alterar again.
    editando_ = false;
    actSalvar->setEnabled(false);
    PesquisaAnalises();
}

} // namespace tarvo::purchasing

/*
 * Maintains records made of a code and a description, with a base class for the common window and
 * TfrmRedes for the customer groups. The base builds the search, the bound editors and the return
 * to the list; the subclass supplies the query through pesquisa and the writes through functions
 * of its own. Typed text goes through the binder into the dataset, is read from there on save and
 * written by GravaRede, after which the dataset's edit is cancelled and the list read again. A
 * subclass has to call montaDetalhe in its constructor, as it creates the binder that Lista and
 * voltaLista use.
 */
#include "integrations/ui/frm_redes.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "integrations/customer_groups.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

// Read at each write, so the code and name passed on are those of the user at that moment.
Operador operador()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return {u.userCode, u.name};
}

QLineEdit *somenteLeitura(QWidget *pai, const QString &nome, int largura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setMaximumWidth(largura);
    return e;
}

} // namespace

TfrmCadastroDescricao::TfrmCadastroDescricao(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsCadastro(&db)
{
    setAttribute(Qt::WA_DeleteOnClose);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    // Chosen before the handler below is connected, so the initial choice does not clear the
    // search text or move the focus.
    rdbOpc2->setChecked(true);
    // "Código" takes digits only; another option starts a new search text.
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), this);
    // One connection serves both directions: rdbOpc1 toggles on when "Código" is chosen and off
    // when "Descrição" is.
    connect(rdbOpc1, &QRadioButton::toggled, this, [this, digitos](bool codigo) {
        // The edit does not own its validator. Passing null only detaches it, and the same object,
        // owned by the window, is used again at the next switch.
        edtTxtPesquisa->setValidator(codigo ? digitos : nullptr);
        edtTxtPesquisa->clear();
        // Focus is requested only if the search field is enabled at that moment.
        if (edtTxtPesquisa->isEnabled())
            edtTxtPesquisa->setFocus();
    });
    // Takes the template's handler away before the new one is connected, so that a click runs its
    // step once and then searches with the box's new state.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            Lista(ckbTodosRegistros->isChecked());
        });
    });
}

TfrmCadastroDescricao::~TfrmCadastroDescricao()
{
    // The dataset member goes before the template's widgets do, so the grid is freed from its
    // model first.
    dbGridMain->setModel(nullptr);
}

// Called from the subclass's constructor and not from this class's, because it calls the virtual
// pesquisa: while the base is still being constructed, the subclass's version would not be
// reached.
void TfrmCadastroDescricao::montaDetalhe(QWidget *pagina)
{
    const Consulta base = pesquisa(OpcaoPesquisa::Codigo, {}, false, true);
    adodtsCadastro.setSql(base.sql);
    adodtsCadastro.setParams(base.params);
    setDataset(&adodtsCadastro);
    model()->setColumns({{u"CODIGO"_s, u"Código"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"USUARIO_CAD"_s, u"Usuário Cad"_s},
                         {u"DATAHORA_CAD"_s, u"Data/Hora Cad"_s},
                         {u"USUARIO_ALT"_s, u"Usuário Alt"_s},
                         {u"DATAHORA_ALT"_s, u"Data/Hora Alt"_s}});
    auto *layout = new QVBoxLayout(pagina);
    auto *grade = new QGridLayout;
    edtCodigo = somenteLeitura(pagina, u"edtCodigo"_s, 100);
    edtDescricao = new QLineEdit(pagina);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(100);
    grade->addWidget(new QLabel(u"Código"_s, pagina), 0, 0);
    grade->addWidget(edtCodigo, 0, 1);
    grade->addWidget(new QLabel(u"Descrição"_s, pagina), 1, 0);
    grade->addWidget(edtDescricao, 1, 1, 1, 2);
    grade->setColumnStretch(2, 1);
    layout->addLayout(grade);
    // The binder is made once the dataset has its query and the editors exist. bindText carries
    // the typed description into DESCRICAO, which is where the save reads it; the fields bound
    // with bindDisplay are read-only.
    binder_ = new ui::DatasetEditorBinder(adodtsCadastro, this);
    binder_->bindDisplay(edtCodigo, u"CODIGO"_s);
    binder_->bindText(edtDescricao, u"DESCRICAO"_s, true);
    auto *carimbos = new QHBoxLayout;
    // The suffix forms both the widget names and the columns: "CAD" gives edtUsuarioCAD and
    // edtDataHoraCAD, bound to USUARIO_CAD and DATAHORA_CAD. A renamed column would break this
    // pattern.
    for (const auto &[titulo, sufixo] :
         {std::pair{u"Cadastro"_s, u"CAD"_s}, std::pair{u"Alteração"_s, u"ALT"_s}}) {
        auto *caixa = new QGroupBox(titulo, pagina);
        auto *g = new QGridLayout(caixa);
        auto *usuario = somenteLeitura(caixa, u"edtUsuario"_s + sufixo, 240);
        auto *quando = somenteLeitura(caixa, u"edtDataHora"_s + sufixo, 160);
        g->addWidget(new QLabel(u"Usuário"_s, caixa), 0, 0);
        g->addWidget(usuario, 0, 1);
        g->addWidget(new QLabel(u"Data/Hora"_s, caixa), 1, 0);
        g->addWidget(quando, 1, 1);
        binder_->bindDisplay(usuario, u"USUARIO_"_s + sufixo);
        binder_->bindDisplay(quando, u"DATAHORA_"_s + sufixo);
        carimbos->addWidget(caixa);
    }
    carimbos->addStretch(1);
    layout->addLayout(carimbos);
    layout->addStretch(1);
}

bool TfrmCadastroDescricao::editando() const
{
    return adodtsCadastro.State() == db::DatasetState::Insert ||
           adodtsCadastro.State() == db::DatasetState::Edit;
}

// A code with no value converts to 0, which voltaLista in turn takes as "no row to find".
int TfrmCadastroDescricao::codigoAtual() const
{
    return adodtsCadastro.FieldByName(u"CODIGO"_s).Value().toInt();
}

void TfrmCadastroDescricao::FormShow()
{
    TfrmTempManut::FormShow();
    Lista(false);
}

// The caller decides whether all records are wanted; the option, the text and the similarity box
// are read here. The query is closed before its text and parameters change.
void TfrmCadastroDescricao::Lista(bool todos)
{
    const OpcaoPesquisa opcao =
        rdbOpc1->isChecked() ? OpcaoPesquisa::Codigo : OpcaoPesquisa::Descricao;
    const QString texto = edtTxtPesquisa->text().trimmed();
    const Consulta c = pesquisa(opcao, texto, ckbPorSemelhanca->isChecked(), todos);
    try {
        adodtsCadastro.Close();
        adodtsCadastro.setSql(c.sql);
        adodtsCadastro.setParams(c.params);
        adodtsCadastro.Open();
    } catch (const Error &e) {
        MensagemSistema(erroPesquisa() + u"\nMsg.Original: "_s + e.message(), u"E"_s);
    }
    // Runs after a failed search too, so the editors follow the dataset's present state instead of
    // keeping the previous row.
    binder_->load();
}

// Returns to the list after a write. The dataset's own insert or edit is discarded, since the
// record was written separately, and the search is repeated to show what is now stored.
void TfrmCadastroDescricao::voltaLista(int codigo)
{
    if (adodtsCadastro.State() != db::DatasetState::Browse)
        adodtsCadastro.Cancel();
    Lista(ckbTodosRegistros->isChecked());
    // Codes start above 0 here: a save passes the code it wrote, a deletion passes 0 and no row is
    // looked for.
    if (codigo > 0)
        adodtsCadastro.Locate(u"CODIGO"_s, codigo);
    // Blocked so that the page change is not announced to the page control's listeners while the
    // window is being put back into browse mode.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    // Lista loaded the editors before Locate moved to another row, so they are loaded again for
    // the row now current.
    binder_->load();
}

// Runs a subclass's write inside the common steps. grava returns the code of the written record,
// used to find it in the new list. On an Error the message is shown, the focus goes to the
// description and the edit stays open for another try; other exceptions pass through.
void TfrmCadastroDescricao::salva(const std::function<int()> &grava)
{
    if (!editando())
        return;
    int codigo = 0;
    try {
        codigo = grava();
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        edtDescricao->setFocus();
        return;
    }
    voltaLista(codigo);
    setStatus(u"Gravado"_s);
}

TfrmRedes::TfrmRedes(db::Database &db, QWidget *parent) : TfrmCadastroDescricao(db, parent)
{
    setObjectName(u"frmRedes"_s);
    setWindowTitle(Caption());
    setRoutine(u"Principal"_s, 1, kItemRedes);
    // By now the base is complete and pesquisa resolves to this class, which montaDetalhe depends
    // on.
    montaDetalhe(tbsDetalhe);
    rebindAction(actNovo, &TfrmRedes::actNovoExecute);
    rebindAction(actAlterar, &TfrmRedes::actAlterarExecute);
    rebindAction(actSalvar, &TfrmRedes::actSalvarExecute);
    rebindAction(actExcluir, &TfrmRedes::actExcluirExecute);
}

Consulta TfrmRedes::pesquisa(OpcaoPesquisa opcao, const QString &texto, bool semelhanca,
                             bool todos) const
{
    return PesquisaRedes(db::currentCompany(), opcao, texto, semelhanca, todos);
}

QString TfrmRedes::Caption()
{
    return u":: Redes ::"_s;
}

void TfrmRedes::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    // Refreshes the editors after the template's action, so they show the new row and not the one
    // that was current before.
    binder_->load();
    edtDescricao->setFocus();
}

void TfrmRedes::actAlterarExecute()
{
    TfrmTempManut::actAlterarExecute();
    edtDescricao->setFocus();
}

void TfrmRedes::actSalvarExecute()
{
    // salva calls this only while a row is being edited. The description comes from the dataset
    // and not from the edit, so it is the value the binder has stored.
    salva([this] {
        return GravaRede(*adodtsCadastro.database(), db::currentCompany(), operador(),
                         {.codigo = codigoAtual(),
                          .descricao = adodtsCadastro.FieldByName(u"DESCRICAO"_s).AsString()});
    });
}

void TfrmRedes::actExcluirExecute()
{
    // Deletion needs the list in browse mode and a current row; otherwise it ends without a
    // message.
    if (!browseMode() || !adodtsCadastro.Active() || adodtsCadastro.IsEmpty())
        return;
    db::Database &db = *adodtsCadastro.database();
    const int rede = codigoAtual();
    // Every question is asked before the deletion's transaction begins.
    VinculosRede vinculos;
    try {
        vinculos = LeVinculosRede(db, db::currentCompany(), rede);
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao verificar vínculos da rotina! Msg.Original: "_s + e.message(),
                        u"E"_s);
        return;
    }
    // Freight tables linked to the group stop the deletion outright, while the other links only
    // change the question asked below.
    if (!vinculos.tabelasFrete.isEmpty()) {
        MensagemSistema(MensagemTabelasFrete(vinculos.tabelasFrete), u"E"_s);
        return;
    }
    // An empty question means there is no link worth mentioning, and the plain confirmation is
    // used. Otherwise the text about the links takes its place, so the user answers one question
    // and not two.
    const QString pergunta = PerguntaVinculosRede(vinculos);
    const bool confirmado = pergunta.isEmpty()
                                ? ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s,
                                                     u"S"_s)
                                : ConfirmacaoSistema(pergunta, u"N"_s);
    if (!confirmado) {
        setStatus(u"Cancelado"_s);
        return;
    }
    // If the deletion fails, the list is not read again and the window stays on the same row.
    try {
        ExcluiRede(db, db::currentCompany(), operador(), rede);
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao excluir Rede! Msg.Original: "_s + e.message(), u"E"_s);
        return;
    }
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

} // namespace tarvo::integrations

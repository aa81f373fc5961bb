/*
 * Edits the company's sales-history rule together with its day ranges. The list runs on lista_;
 * opening the detail tab while browsing reads the rule from the database, and mostra puts it in
 * the fields and the grid. While editing, the grid holds the ranges: adicionaLinha turns a range
 * into widgets, faixas turns the rows back into ranges, and no range is written until
 * actSalvarExecute passes on the whole rule. lidas_ keeps the ranges as read, so that values the
 * user cannot edit survive the round trip. editavel has to follow a change between browsing and
 * editing, because the grid's widgets do not track the mode.
 */
#include "salesforce/ui/frm_config_hist_venda.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/adm_afv_menu.h"
#include "salesforce/pdas_config.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// Grid columns in display order. The header labels in montaDetalhe follow the same order, and the
// last four must stay adjacent because adicionaLinha fills them with one loop starting at
// DataCriacao.
enum Coluna { De, Ate, Cor, DataCriacao, UsuarioCriacao, DataAlteracao, UsuarioAlteracao };

QString quando(const QDateTime &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy HH:mm"_s) : QString();
}

QLineEdit *leitura(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    return e;
}

} // namespace

TfrmConfigHistVenda::TfrmConfigHistVenda(QWidget *parent)
    : TfrmCadastroComercial(parent), lista_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmConfigHistVenda"_s);
    setWindowTitle(Caption());
    const auto [menu, item] = LugarRotinaAdmAfv(u"Config. Histórico de Venda"_s);
    setRoutine(SistemaAdmAfv(), menu, item);
    DeclaraListaRegrasHistVenda(lista_);
    setDataset(&lista_);
    montaOpcoes({u"Código"_s, u"Descrição"_s}, {1});
    montaDetalhe();
    // Reloads only while browsing: during an insert or edit, switching tabs must not overwrite
    // what was typed with the stored rule.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (browseMode() && pgcPrincipal->currentWidget() == tbsDetalhe)
            ui::guarded([this] { mostra(LeRegraHistVenda(conexao(), codigoAtual())); });
    });
    // Points the five actions at this class's methods, which add the rule's checks and the
    // detail's locking around the base steps.
    rebindAction(actNovo, &TfrmConfigHistVenda::actNovoExecute);
    rebindAction(actAlterar, &TfrmConfigHistVenda::actAlterarExecute);
    rebindAction(actSalvar, &TfrmConfigHistVenda::actSalvarExecute);
    rebindAction(actCancelar, &TfrmConfigHistVenda::actCancelarExecute);
    rebindAction(actExcluir, &TfrmConfigHistVenda::actExcluirExecute);
}

TfrmConfigHistVenda::~TfrmConfigHistVenda()
{
    // lista_ is a member, so it is destroyed before the base class destructor runs; detaching it
    // here keeps the base from holding a dangling pointer.
    setDataset(nullptr);
}

QString TfrmConfigHistVenda::Caption()
{
    return u"Configuração de Histórico de Vendas"_s;
}

void TfrmConfigHistVenda::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *form = new QFormLayout;
    edtCodigo = leitura(tbsDetalhe, "edtCodigo");
    edtCodigo->setMaximumWidth(100);
    form->addRow(u"Código:"_s, edtCodigo);
    edtDescricao = new QLineEdit(tbsDetalhe);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(60);
    form->addRow(u"Descrição: "_s, edtDescricao);
    layout->addLayout(form);
    auto *botoes = new QHBoxLayout;
    spbIncluir = new QPushButton(u"Novo"_s, tbsDetalhe);
    spbIncluir->setObjectName(u"spbIncluir"_s);
    spbIncluir->setToolTip(u"Adicionar"_s);
    spbExcluir = new QPushButton(u"Excluir"_s, tbsDetalhe);
    spbExcluir->setObjectName(u"spbExcluir"_s);
    botoes->addWidget(spbIncluir);
    botoes->addWidget(spbExcluir);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    grdFaixas = new QTableWidget(0, 7, tbsDetalhe);
    grdFaixas->setObjectName(u"grdFaixas"_s);
    grdFaixas->setHorizontalHeaderLabels(
        {u"De  X dias"_s, u"Até  X dias"_s, u"Cor de Visualização"_s, u"Data Criação"_s,
         u"Usuário Criação"_s, u"Data Alteração"_s, u"Usuário Alteração"_s});
    grdFaixas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFaixas->horizontalHeader()->setStretchLastSection(true);
    grdFaixas->setColumnWidth(Cor, 160);
    grdFaixas->setMinimumHeight(180);
    layout->addWidget(grdFaixas, 1);
    auto *grupos = new QFormLayout;
    edtCadastro = leitura(tbsDetalhe, "edtCadastro");
    edtAlteracao = leitura(tbsDetalhe, "edtAlteracao");
    grupos->addRow(u"Cadastro"_s, edtCadastro);
    grupos->addRow(u"Alteração"_s, edtAlteracao);
    layout->addLayout(grupos);
    connect(spbIncluir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { spbIncluirClick(); }); });
    connect(spbExcluir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { spbExcluirClick(); }); });
    // The form opens browsing, so the detail starts locked until a new or edit action unlocks it.
    editavel(false);
}

void TfrmConfigHistVenda::FormShow()
{
    TfrmCadastroComercial::FormShow();
    pesquisaCom({.todos = true});
}

void TfrmConfigHistVenda::pesquisaCom(const PesquisaComercial &)
{
    // One rule at most: the options filter nothing.
    PesquisaRegrasHistVenda(lista_);
}

// Returns 0 when there is no stored rule to point at: list closed, list empty, or a row being
// inserted that has no code yet. Callers treat 0 as no rule.
int TfrmConfigHistVenda::codigoAtual() const
{
    if (!lista_.Active() || lista_.IsEmpty() || lista_.State() == db::DatasetState::Insert)
        return 0;
    return lista_.FieldByName(u"COD_REGRA"_s).AsInteger();
}

void TfrmConfigHistVenda::adicionaLinha(const FaixaHistVenda &f)
{
    const int linha = grdFaixas->rowCount();
    grdFaixas->insertRow(linha);
    for (int c : {De, Ate}) {
        auto *dias = new QSpinBox(grdFaixas);
        // The range starts one below zero so that -1 can stand for an empty field while 0 remains
        // a day the user can really type.
        dias->setRange(-1, 99999);
        dias->setSpecialValueText(u" "_s); // -1: not typed
        const std::optional<int> v = c == De ? f.TMP_INI : f.TMP_FIM;
        dias->setValue(v.value_or(-1));
        grdFaixas->setCellWidget(linha, c, dias);
    }
    auto *cor = new QComboBox(grdFaixas);
    for (const auto &[nome, codigo] : CoresHistVenda())
        cor->addItem(nome, codigo);
    // A colour code that is not in the list gives index -1, which leaves the combo blank instead
    // of silently choosing the first colour.
    cor->setCurrentIndex(cor->findData(f.COR));
    grdFaixas->setCellWidget(linha, Cor, cor);
    const QStringList textos{quando(f.DATA_CRIACAO), f.USUARIO_CRIACAO, quando(f.DATA_ALTERACAO),
                             f.USUARIO_ALTERACAO};
    for (int c = DataCriacao; c <= UsuarioAlteracao; ++c) {
        auto *item = new QTableWidgetItem(textos[c - DataCriacao]);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        // The range's code travels in the read-only cells; faixas reads it back from the
        // DataCriacao cell to find the range as loaded.
        item->setData(Qt::UserRole, f.COD_ITEM);
        grdFaixas->setItem(linha, c, item);
    }
    // The new row's widgets take the current mode here, because editavel only reaches rows that
    // already exist.
    for (int c : {De, Ate, Cor})
        grdFaixas->cellWidget(linha, c)->setEnabled(!browseMode());
}

// Rebuilds the ranges from the rows, in grid order. A row with a stored code starts from its copy
// in lidas_, which keeps its creation and alteration data, and then takes the days and colour from
// the widgets. A row showing 0 and 30 gives TMP_INI 0 and TMP_FIM 30; a blank spin box holds -1
// and gives no value.
QList<FaixaHistVenda> TfrmConfigHistVenda::faixas() const
{
    QList<FaixaHistVenda> r;
    for (int i = 0; i < grdFaixas->rowCount(); ++i) {
        FaixaHistVenda f;
        const int cod = grdFaixas->item(i, DataCriacao)->data(Qt::UserRole).toInt();
        for (const FaixaHistVenda &lida : lidas_) {
            if (cod > 0 && lida.COD_ITEM == cod)
                f = lida;
        }
        const auto dias = [this, i](int c) -> std::optional<int> {
            const int v = qobject_cast<QSpinBox *>(grdFaixas->cellWidget(i, c))->value();
            return v < 0 ? std::nullopt : std::optional(v);
        };
        f.TMP_INI = dias(De);
        f.TMP_FIM = dias(Ate);
        const auto *cor = qobject_cast<QComboBox *>(grdFaixas->cellWidget(i, Cor));
        f.COR = cor->currentIndex() >= 0 ? cor->currentData().toString() : QString();
        r.append(f);
    }
    return r;
}

void TfrmConfigHistVenda::mostra(const RegraHistVenda &r)
{
    // Has to match the rows built below: faixas looks up their codes in this list.
    lidas_ = r.faixas;
    edtCodigo->setText(r.COD_REGRA > 0 ? QString::number(r.COD_REGRA) : QString());
    edtDescricao->setText(r.NOME);
    grdFaixas->setRowCount(0);
    for (const FaixaHistVenda &f : r.faixas)
        adicionaLinha(f);
    // The creation and alteration data come from the current list row, not from r, so they are
    // left blank for a rule still being inserted.
    const bool temRegra = codigoAtual() > 0 && lista_.State() != db::DatasetState::Insert;
    edtCadastro->setText(temRegra ? quando(lista_.FieldByName(u"DATA_CRIACAO"_s).AsDateTime()) +
                                        u" "_s + lista_.FieldByName(u"USUARIO_CRIACAO"_s).AsString()
                                  : QString());
    edtAlteracao->setText(temRegra
                              ? quando(lista_.FieldByName(u"DATA_ALTERACAO"_s).AsDateTime()) +
                                    u" "_s + lista_.FieldByName(u"USUARIO_ALTERACAO"_s).AsString()
                              : QString());
}

void TfrmConfigHistVenda::editavel(bool sim)
{
    edtDescricao->setEnabled(sim);
    spbIncluir->setEnabled(sim);
    spbExcluir->setEnabled(sim);
    for (int i = 0; i < grdFaixas->rowCount(); ++i) {
        for (int c : {De, Ate, Cor})
            grdFaixas->cellWidget(i, c)->setEnabled(sim);
    }
}

// Any field other than NOME leads to the grid, where the ranges are typed.
QWidget *TfrmConfigHistVenda::controlForField(const QString &fieldName) const
{
    if (fieldName == u"NOME"_s)
        return edtDescricao;
    return grdFaixas;
}

void TfrmConfigHistVenda::spbIncluirClick()
{
    if (browseMode())
        return;
    // A range being typed must be whole before another is added.
    const QList<FaixaHistVenda> atuais = faixas();
    if (!atuais.isEmpty()) {
        // Only the last row is checked here, as new rows are always added at the end; a refusal
        // leaves the grid unchanged.
        if (auto recusa = ValidaFaixaHistVenda(atuais.last())) {
            MensagemSistema(recusa->mensagem, recusa->tipo);
            return;
        }
    }
    adicionaLinha({});
    grdFaixas->setCurrentCell(grdFaixas->rowCount() - 1, De);
}

void TfrmConfigHistVenda::spbExcluirClick()
{
    const int linha = grdFaixas->currentRow();
    if (browseMode() || linha < 0)
        return;
    // Removes the row from the grid only. The range is then absent from what faixas returns, so
    // the change reaches the database with the next save.
    if (ConfirmacaoSistema(u"Deseja realmente excluir a regra?"_s, u"N"_s))
        grdFaixas->removeRow(linha);
}

void TfrmConfigHistVenda::actNovoExecute()
{
    // Asked before the base starts the insert, so a refusal leaves the form browsing with nothing
    // to undo.
    if (auto recusa = PermiteNovaRegraHistVenda(conexao())) {
        MensagemSistema(recusa->mensagem, recusa->tipo);
        return;
    }
    ui::TfrmTempManut::actNovoExecute();
    // The base step may leave the form browsing; the detail is then neither cleared nor unlocked.
    if (browseMode())
        return;
    mostra({});
    editavel(true);
    edtDescricao->setFocus();
}

void TfrmConfigHistVenda::actAlterarExecute()
{
    // Read before the base enters edit mode: if the read throws, the form is still browsing.
    const RegraHistVenda r = LeRegraHistVenda(conexao(), codigoAtual());
    ui::TfrmTempManut::actAlterarExecute();
    if (browseMode())
        return;
    mostra(r);
    editavel(true);
}

void TfrmConfigHistVenda::actSalvarExecute()
{
    if (browseMode())
        return;
    RegraHistVenda r;
    // For a new rule the code field is blank, and toInt turns that into 0.
    r.COD_REGRA = edtCodigo->text().toInt();
    r.NOME = edtDescricao->text();
    r.faixas = faixas();
    ResultadoGravaRegra resultado;
    try {
        resultado = GravaRegraHistVenda(conexao(), r);
    } catch (const std::exception &e) {
        MensagemSistema(
            u"Erro ao salvar alterações! Msg.Original: "_s + QString::fromUtf8(e.what()), u"E"_s);
        // After an error or a refusal the form stays in edit mode with the typed values, so the
        // user can correct them and save again.
        return;
    }
    if (resultado.recusa) {
        mostraRecusa(*resultado.recusa);
        return;
    }
    // Only a successful save gets here. The code comes from the result, since a new rule had none
    // before it was written.
    concluiGravacao(u"COD_REGRA"_s, {resultado.COD_REGRA});
    editavel(false);
}

void TfrmConfigHistVenda::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    editavel(false);
}

void TfrmConfigHistVenda::actExcluirExecute()
{
    const int codigo = codigoAtual();
    // With no stored rule the method ends before the confirmation is asked.
    if (codigo == 0 || !confirmaExclusao())
        return;
    try {
        ExcluiRegraHistVenda(conexao(), codigo);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao excluir! Msg.Original: "_s + QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    concluiExclusao();
}

} // namespace tarvo::salesforce

/*
 * Maintains aggregated services, each with a description, an adjustment given as a value or a
 * percentage, and a list of products. The dataset lista_ feeds the search grid, while the detail
 * page is filled by mostra() from a record read separately and saved from the widgets, codigo_ and
 * produtos_. Product additions and removals therefore change memory alone until actSalvarExecute
 * stores the whole record. The action handlers let the template change the mode first, then test
 * browseMode() and lock or unlock the controls with editavel().
 */
#include "salesforce/ui/frm_servicos_agregados.h"

#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/adm_afv_menu.h"
#include "salesforce/mix_ideal.h"
#include "salesforce/pdas_config.h"
#include "salesforce/ui/pesquisas_afv.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

QLineEdit *edit(QWidget *pai, const char *nome, bool leitura = false)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(leitura);
    return e;
}

QString carimbo(const QVariant &quando, const QVariant &quem)
{
    // A record without a date gives an empty text, whatever the user column holds. Otherwise the
    // result is the date, the time to the minute, a space and the trimmed user name.
    if (quando.isNull())
        return {};
    return quando.toDateTime().toString(u"dd/MM/yyyy HH:mm"_s) + u" "_s + quem.toString().trimmed();
}

} // namespace

TfrmServicosAgregados::TfrmServicosAgregados(QWidget *parent)
    : TfrmCadastroComercial(parent), lista_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmServicosAgregados"_s);
    setWindowTitle(Caption());
    const auto [menu, item] = LugarRotinaAdmAfv(u"Serviços Agregados"_s);
    setRoutine(SistemaAdmAfv(), menu, item);
    // The list is declared before it is attached, so the template receives a dataset that already
    // has its definition.
    DeclaraListaServicosAgregados(lista_);
    setDataset(&lista_);
    montaOpcoes({u"Código"_s, u"Descrição"_s}, {1});
    montaDetalhe();
    // Opening the detail page while browsing reads the service again from the database. During an
    // edit the read is skipped, since it would overwrite what the user has typed and the product
    // list in memory.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (browseMode() && pgcPrincipal->currentWidget() == tbsDetalhe)
            ui::guarded([this] { mostra(LeServicoAgregado(conexao(), codigoAtual())); });
    });
    // Searches again at each change of the search text, without waiting for a button.
    connect(edtTxtPesquisa, &QLineEdit::textChanged, this,
            [this] { ui::guarded([this] { Pesquisar(); }); });
    rebindAction(actNovo, &TfrmServicosAgregados::actNovoExecute);
    rebindAction(actAlterar, &TfrmServicosAgregados::actAlterarExecute);
    rebindAction(actSalvar, &TfrmServicosAgregados::actSalvarExecute);
    rebindAction(actCancelar, &TfrmServicosAgregados::actCancelarExecute);
    rebindAction(actExcluir, &TfrmServicosAgregados::actExcluirExecute);
}

TfrmServicosAgregados::~TfrmServicosAgregados()
{
    // lista_ is a member and is destroyed before the base class, so the base must let go of it
    // here.
    setDataset(nullptr);
}

QString TfrmServicosAgregados::Caption()
{
    return u":: Servicos Agregados ::"_s;
}

void TfrmServicosAgregados::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *form = new QFormLayout;
    edtDescricao = edit(tbsDetalhe, "edtDescricao");
    edtDescricao->setMaxLength(60);
    // textEdited fires for typing and not for setText, so writing the upper-case text back does
    // not call this handler again.
    connect(edtDescricao, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper())
            edtDescricao->setText(t.toUpper());
    });
    form->addRow(u"Tipo de serviço"_s, edtDescricao);
    edtReajuste = edit(tbsDetalhe, "edtReajuste");
    edtReajuste->setMaximumWidth(140);
    edtReajuste->setAlignment(Qt::AlignRight);
    // Allows an optional minus and up to twelve digits, dots or commas. It limits the characters,
    // not the form: "1,2,3" can be typed, so actSalvarExecute still checks the conversion.
    edtReajuste->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"-?[0-9.,]{0,12}"_s), edtReajuste));
    form->addRow(u"Reajuste"_s, edtReajuste);
    layout->addLayout(form);
    auto *grbTipo = new QGroupBox(u" Tipo Reajuste "_s, tbsDetalhe);
    grbTipo->setObjectName(u"rdgTipoReajuste"_s);
    auto *linhaTipo = new QHBoxLayout(grbTipo);
    rdbValor = new QRadioButton(u"Valor R$"_s, grbTipo);
    rdbValor->setObjectName(u"rdbValor"_s);
    rdbPercentual = new QRadioButton(u"Percentual %"_s, grbTipo);
    rdbPercentual->setObjectName(u"rdbPercentual"_s);
    // The button ids are the stored TIPO_COBRANCA values, 0 for an amount and 1 for a percentage.
    // Saving writes checkedId() straight into the record, so the ids must not be renumbered.
    tipo_ = new QButtonGroup(this);
    tipo_->addButton(rdbValor, 0);
    tipo_->addButton(rdbPercentual, 1);
    linhaTipo->addWidget(rdbValor);
    linhaTipo->addWidget(rdbPercentual);
    linhaTipo->addStretch(1);
    layout->addWidget(grbTipo);

    auto *grbProdutos = new QGroupBox(u"  Produtos  "_s, tbsDetalhe);
    auto *produtos = new QVBoxLayout(grbProdutos);
    auto *linha = new QHBoxLayout;
    edtCodProduto = edit(grbProdutos, "edtCodProduto");
    edtCodProduto->setMaximumWidth(110);
    // Nine digits give at most 999999999, which fits an int, so the toInt() calls on this field
    // cannot overflow.
    edtCodProduto->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_s), edtCodProduto));
    btnPesquisaProduto = new QPushButton(u"..."_s, grbProdutos);
    btnPesquisaProduto->setObjectName(u"btnPesquisaProduto"_s);
    edtDescProduto = edit(grbProdutos, "edtDescProduto", true);
    btnAdicionar = new QPushButton(u"Adicionar"_s, grbProdutos);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnRemover = new QPushButton(u"Remover"_s, grbProdutos);
    btnRemover->setObjectName(u"btnRemover"_s);
    linha->addWidget(new QLabel(u"Código"_s, grbProdutos));
    linha->addWidget(edtCodProduto);
    linha->addWidget(btnPesquisaProduto);
    linha->addWidget(new QLabel(u"Descrição"_s, grbProdutos));
    linha->addWidget(edtDescProduto, 1);
    linha->addWidget(btnAdicionar);
    linha->addWidget(btnRemover);
    produtos->addLayout(linha);
    grdProdutos = new QTableWidget(0, 2, grbProdutos);
    grdProdutos->setObjectName(u"grdProdutos"_s);
    grdProdutos->setHorizontalHeaderLabels({u"Código"_s, u"Descrição"_s});
    grdProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProdutos->horizontalHeader()->setStretchLastSection(true);
    grdProdutos->setMinimumHeight(150);
    produtos->addWidget(grdProdutos, 1);
    layout->addWidget(grbProdutos, 1);

    auto *carimbos = new QHBoxLayout;
    // One body builds both stamp boxes; each tuple carries the address of the member that receives
    // its read-only edit.
    for (auto [titulo, destino, nome] :
         {std::tuple{u" Cadastro "_s, &edtCadastro, "edtCadastro"},
          std::tuple{u" Alteração "_s, &edtAlteracao, "edtAlteracao"}}) {
        auto *g = new QGroupBox(titulo, tbsDetalhe);
        auto *l = new QHBoxLayout(g);
        *destino = edit(g, nome, true);
        l->addWidget(*destino);
        carimbos->addWidget(g);
    }
    layout->addLayout(carimbos);
    connect(btnPesquisaProduto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisaProdutoClick(); }); });
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarClick(); }); });
    connect(btnRemover, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnRemoverClick(); }); });
    // Leaving the field looks the typed code up when no description is shown yet. An empty code is
    // skipped, because btnPesquisaProdutoClick would take it as a request to open the search
    // window.
    connect(edtCodProduto, &QLineEdit::editingFinished, this, [this] {
        if (!browseMode() && !edtCodProduto->text().isEmpty() && edtDescProduto->text().isEmpty())
            ui::guarded([this] { btnPesquisaProdutoClick(); });
    });
    // The form starts in browse, so the controls begin locked until a new record or an edit
    // unlocks them.
    editavel(false);
}

void TfrmServicosAgregados::FormShow()
{
    TfrmCadastroComercial::FormShow();
    // Lists every service on opening, without waiting for the user to search.
    pesquisaCom({.todos = true});
}

void TfrmServicosAgregados::pesquisaCom(const PesquisaComercial &p)
{
    // A failed query becomes a message here, so opening the form or typing in the search box goes
    // on after an error.
    try {
        PesquisaServicosAgregados(lista_, p);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro na função pesquisarServicos()! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
}

// Returns 0 when there is no saved row to point at: the list is closed or empty, or the current
// row is still being inserted. Callers use 0 as "no service".
int TfrmServicosAgregados::codigoAtual() const
{
    if (!lista_.Active() || lista_.IsEmpty() || lista_.State() == db::DatasetState::Insert)
        return 0;
    return lista_.FieldByName(u"COD_SERV"_s).AsInteger();
}

void TfrmServicosAgregados::mostra(const ServicoAgregado &s)
{
    // Remembers which service is on the page; actSalvarExecute sends this code back, so a record
    // must be shown through here before it is saved.
    codigo_ = s.COD_SERV;
    edtDescricao->setText(s.DESCRICAO);
    // Two decimals with a comma and no thousands separator: 1234.5 appears as "1234,50". An unset
    // value leaves the field empty rather than showing zero.
    edtReajuste->setText(
        s.VLR_COBRANCA ? QString::number(*s.VLR_COBRANCA, 'f', 2).replace(u'.', u',') : QString());
    // An exclusive group does not let its checked button be unchecked. Lifting the rule for a
    // moment allows both to end up clear when the service has neither type, instead of keeping the
    // previous record's choice.
    tipo_->setExclusive(false);
    rdbValor->setChecked(s.TIPO_COBRANCA == 0);
    rdbPercentual->setChecked(s.TIPO_COBRANCA == 1);
    tipo_->setExclusive(true);
    produtos_ = s.produtos;
    mostraProdutos();
    QVariant cadastroEm, cadastroPor, alteracaoEm, alteracaoPor;
    // An unsaved service has no stamps to read, so the variants stay null and the two fields are
    // emptied of the previous record's text.
    if (s.COD_SERV > 0) {
        QSqlQuery q = conexao().exec(u"SELECT DATA_CRIACAO, USUARIO_CRIACAO, DATA_ALTERACAO,"
                                     " USUARIO_ALTERACAO FROM TSERVICO WHERE COD_EMP = ? AND"
                                     " COD_SERV = ?"_s,
                                     {db::currentCompany(), s.COD_SERV});
        if (q.next()) {
            cadastroEm = q.value(0);
            cadastroPor = q.value(1);
            alteracaoEm = q.value(2);
            alteracaoPor = q.value(3);
        }
    }
    edtCadastro->setText(carimbo(cadastroEm, cadastroPor));
    edtAlteracao->setText(carimbo(alteracaoEm, alteracaoPor));
}

void TfrmServicosAgregados::mostraProdutos()
{
    // Row i of the grid always shows produtos_[i]; btnRemoverClick uses the grid row as an index
    // into the list. Setting the row count also drops surplus rows when the new list is shorter.
    grdProdutos->setRowCount(int(produtos_.size()));
    for (int i = 0; i < produtos_.size(); ++i) {
        grdProdutos->setItem(i, 0, new QTableWidgetItem(QString::number(produtos_[i].COD_PROD)));
        grdProdutos->setItem(i, 1, new QTableWidgetItem(produtos_[i].DESCRICAO));
    }
}

void TfrmServicosAgregados::editavel(bool sim)
{
    // The product grid is left out, so it can be scrolled and selected while browsing; its cells
    // accept no typing in any mode.
    for (QWidget *w :
         std::initializer_list<QWidget *>{edtDescricao, edtReajuste, rdbValor, rdbPercentual,
                                          btnPesquisaProduto, btnAdicionar, btnRemover})
        w->setEnabled(sim);
    // While browsing the code takes only backspace.
    edtCodProduto->setReadOnly(!sim);
}

void TfrmServicosAgregados::limpaProduto()
{
    edtCodProduto->clear();
    edtDescProduto->clear();
}

QWidget *TfrmServicosAgregados::controlForField(const QString &fieldName) const
{
    // The type is represented by its first radio button; any field not named here falls back to
    // the description.
    if (fieldName == u"VLR_COBRANCA"_s)
        return edtReajuste;
    if (fieldName == u"TIPO_COBRANCA"_s)
        return rdbValor;
    return edtDescricao;
}

// Resolves a product in two ways: an empty code opens the search window, a typed one is used
// directly. Both then pass through the same description lookup, so a chosen product is checked
// like a typed one.
void TfrmServicosAgregados::btnPesquisaProdutoClick()
{
    if (browseMode())
        return;
    const QString texto = edtCodProduto->text().trimmed();
    int codigo = texto.toInt();
    if (texto.isEmpty()) {
        codigo = pesquisaProdutoAfv()(this, kMarcaServicosAgregados);
        // Zero or less means no product was chosen; the entry is cleared and no message is shown.
        if (codigo <= 0) {
            limpaProduto();
            edtCodProduto->setFocus();
            return;
        }
    }
    const auto descricao = DescricaoProdutoEmpresa(conexao(), codigo);
    if (!descricao) {
        MensagemSistema(u"Produto não cadastrado!"_s, u"I"_s);
        limpaProduto();
        edtCodProduto->setFocus();
        return;
    }
    // Writes the number back in plain form, so "007" becomes "7".
    edtCodProduto->setText(QString::number(codigo));
    edtDescProduto->setText(*descricao);
}

void TfrmServicosAgregados::btnAdicionarClick()
{
    if (browseMode())
        return;
    // The list function decides whether the product may enter and returns a message if not. In
    // both cases the grid is redrawn and the entry fields are cleared, with the focus back on the
    // code for the next product.
    if (auto erro = AdicionaProdutoServico(produtos_, edtCodProduto->text().trimmed().toInt(),
                                           edtDescProduto->text()))
        MensagemSistema(*erro, u"I"_s);
    mostraProdutos();
    limpaProduto();
    edtCodProduto->setFocus();
}

void TfrmServicosAgregados::btnRemoverClick()
{
    // The entry fields are cleared before the tests, so this happens even when no row is removed.
    limpaProduto();
    const int linha = grdProdutos->currentRow();
    // currentRow() is -1 when no row is selected, so both ends of the range are tested before the
    // row indexes the list.
    if (browseMode() || linha < 0 || linha >= produtos_.size())
        return;
    if (!ConfirmacaoSistema(
            u"Deseja realmente excluir o produto "_s + produtos_[linha].DESCRICAO + u"?"_s, u"N"_s))
        return;
    produtos_.removeAt(linha);
    mostraProdutos();
}

void TfrmServicosAgregados::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // Still browsing means the template did not start the insert, so the page keeps the record it
    // was showing.
    if (browseMode())
        return;
    ServicoAgregado novo;
    // A new service starts as an amount. Showing this blank record also replaces codigo_ and the
    // product list left by the one viewed before.
    novo.TIPO_COBRANCA = 0;
    mostra(novo);
    editavel(true);
    edtDescricao->setFocus();
}

void TfrmServicosAgregados::actAlterarExecute()
{
    // Read before the template changes mode: if the read throws, the form has not yet entered the
    // edit.
    const ServicoAgregado s = LeServicoAgregado(conexao(), codigoAtual());
    ui::TfrmTempManut::actAlterarExecute();
    if (browseMode())
        return;
    mostra(s);
    editavel(true);
}

void TfrmServicosAgregados::actSalvarExecute()
{
    if (browseMode())
        return;
    ServicoAgregado s;
    s.COD_SERV = codigo_;
    s.DESCRICAO = edtDescricao->text();
    const QString reajuste = edtReajuste->text().trimmed();
    // An empty adjustment leaves the value unset, which is different from zero.
    if (!reajuste.isEmpty()) {
        bool ok = false;
        const double v = QString(reajuste).remove(u'.').replace(u',', u'.').toDouble(&ok);
        if (!ok) {
            MensagemSistema(u"Erro na função validarDados()! Msg.Original: '"_s + reajuste +
                                u"' não é um valor válido."_s,
                            u"E"_s);
            return;
        }
        s.VLR_COBRANCA = v;
    }
    // checkedId() is -1 when neither button is checked; the type then stays unset.
    if (tipo_->checkedId() >= 0)
        s.TIPO_COBRANCA = tipo_->checkedId();
    s.produtos = produtos_;
    ResultadoGravaServico r;
    // An exception is shown as a message and a refusal goes through mostraRecusa. Both return
    // before concluiGravacao, so the edit stays open with the typed data.
    try {
        r = GravaServicoAgregado(conexao(), s);
    } catch (const std::exception &e) {
        MensagemSistema(
            u"Erro ao salvar alterações! Msg.Original: "_s + QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (r.recusa) {
        mostraRecusa(*r.recusa);
        return;
    }
    // The code comes from the result and not from codigo_, because a new service has its own only
    // after the save. The controls are locked once the template has closed the edit.
    concluiGravacao(u"COD_SERV"_s, {r.COD_SERV});
    editavel(false);
}

void TfrmServicosAgregados::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    editavel(false);
    limpaProduto();
}

void TfrmServicosAgregados::actExcluirExecute()
{
    // Zero covers an empty list and a row still being inserted, neither of which can be deleted.
    const int codigo = codigoAtual();
    if (codigo == 0)
        return;
    // Order items of the current company that use the service block the deletion. This is tested
    // before the confirmation, so the user is not asked about something that will be refused.
    if (conexao()
            .scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_SERV = ?"_s,
                    {db::currentCompany(), codigo})
            .toInt() > 0) {
        MensagemSistema(u"Este serviço já foi vinculado a uma venda"_s, u"I"_s);
        return;
    }
    if (!confirmaExclusao())
        return;
    // The delete may still return a refusal of its own; concluiExclusao is then skipped and the
    // list stays as it was.
    if (auto recusa = ExcluiServicoAgregado(conexao(), codigo)) {
        MensagemSistema(recusa->mensagem, recusa->tipo);
        return;
    }
    concluiExclusao();
}

} // namespace tarvo::salesforce

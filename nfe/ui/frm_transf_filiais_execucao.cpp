// The composition's actions, the summary and its report, the run pages and the NF-e steps
// docked into the transfer wizard.

#include "nfe/ui/frm_transf_filiais.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/timed_step.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/frm_consultar_retorno.h"
#include "nfe/ui/frm_enviar_lote.h"
#include "nfe/ui/frm_gerar_nfe.h"
#include "nfe/ui/frm_impressao_danfe.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace tarvo::nfe {

namespace {

// Quantities, conversion factors and package quantities in both grids go through this mask with
// three decimals; money goes through valor() with two. An edited cell is read back by
// numeroDigitado(), so mask and parser must agree on the decimal and thousands separators.
QString quantidade(double v)
{
    return formatFloat(u"#,###0.000"_s, v);
}

QString valor(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}

// A document number that is still null becomes 0, which is how Transferencia() reports a document
// not yet created.
int inteiro(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

QString nomeUsuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.name;
}

// Fills one row of either grid, with the same column order in both. Each setItem() replaces and
// deletes the cell's earlier item and makes the table emit its change signals, so callers hold
// preenchendo_ while they fill; without it itemAlterado() would take the filling for typing. Only
// the quantity, and the unit value when vrUnitEditavel is true, can be edited.
void preencheLinha(QTableWidget *g, int linha, const sales::ItemComposicaoTransferencia &i,
                   bool vrUnitEditavel)
{
    const sales::ProdutoTransferencia &p = i.produto;
    g->setItem(linha, 0, TfrmTransfFiliais::celula(QString::number(p.codProd), false, true));
    g->setItem(linha, 1, TfrmTransfFiliais::celula(p.descricao, false, false));
    g->setItem(linha, 2, TfrmTransfFiliais::celula(quantidade(i.qtd), true, true));
    g->setItem(linha, 3, TfrmTransfFiliais::celula(p.unid, false, false));
    g->setItem(linha, 4, TfrmTransfFiliais::celula(valor(i.vrUnit), vrUnitEditavel, true));
    g->setItem(linha, 5, TfrmTransfFiliais::celula(quantidade(i.fator), false, true));
    g->setItem(linha, 6, TfrmTransfFiliais::celula(p.fatorUn, false, false));
    g->setItem(linha, 7, TfrmTransfFiliais::celula(quantidade(i.peQtd), false, true));
    g->setItem(linha, 8, TfrmTransfFiliais::celula(p.peUnid, false, false));
    g->setItem(linha, 9, TfrmTransfFiliais::celula(QString(), false, true));
    g->setItem(linha, 10, TfrmTransfFiliais::celula(QString(), false, true));
}

// These must stay in step with the column numbers written in preencheLinha(): itemAlterado() uses
// them to decide which field of the item an edited cell belongs to.
constexpr int kColunaQtd = 2;
constexpr int kColunaVrUnit = 4;

// A unit missing from the register is still shown.
void mostraUnidade(QComboBox *combo, const QString &unidade)
{
    // Both the search and an appended entry use the trimmed text, so "UN " finds the entry "UN"
    // instead of adding a second one. An empty unit is not appended; if the list has no such entry
    // the index stays -1 and nothing is selected.
    const QString u = unidade.trimmed();
    int i = combo->findData(u);
    if (i < 0 && !u.isEmpty()) {
        combo->addItem(u, u);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i);
}

QString nomeIndicador(const QWidget *campo)
{
    return u"errObrigatorio_"_s + campo->objectName();
}

} // namespace

// The error indicator on the top right corner of a required input; it follows the input.
class IndicadorObrigatorio : public QLabel {
public:
    // The label is a sibling of the input, not its child: it shares the coordinates of
    // campo->geometry() and is not clipped at the input's edge. The parent owns and deletes it, so
    // the input needs a parent; marcaCampo() checks this before creating one.
    explicit IndicadorObrigatorio(QWidget *campo) : QLabel(campo->parentWidget()), campo_(campo)
    {
        setObjectName(nomeIndicador(campo));
        setToolTip(u"Campo obrigatório"_s);
        setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(12, 12));
        setFixedSize(12, 12);
        campo->installEventFilter(this);
        segue();
    }
    const QWidget *campo() const { return campo_; }
    void segue()
    {
        // For an input whose right() is 179 and top() is 20, the 12-pixel label goes to x = 179 -
        // 12 + 4 = 171 and y = 16, so it overlaps the corner and sticks out by a few pixels.
        // raise() keeps it above the siblings it covers.
        const QRect g = campo_->geometry();
        move(g.right() - width() + 4, g.top() - 4);
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Moves with the input and disappears with it. There is no branch for Show: when the input
        // comes back, the mark stays hidden until marcaCampo() shows it again. The event itself is
        // passed on and still reaches the input.
        if (watched == campo_) {
            if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
                segue();
            else if (event->type() == QEvent::Hide)
                hide();
        }
        return QLabel::eventFilter(watched, event);
    }

private:
    QWidget *campo_;
};

// Finds the mark among the siblings of the input, by the input it was created for and not by
// object name. The class has no Q_OBJECT, hence dynamic_cast and not qobject_cast. nullptr means
// that the input was never marked, or has no parent.
IndicadorObrigatorio *TfrmTransfFiliais::indicador(const QWidget *campo)
{
    if (!campo->parentWidget())
        return nullptr;
    for (QObject *o : campo->parentWidget()->children())
        if (auto *i = dynamic_cast<IndicadorObrigatorio *>(o); i && i->campo() == campo)
            return i;
    return nullptr;
}

double TfrmTransfFiliais::numeroDigitado(const QString &texto)
{
    // "1.234,50" becomes "1234,50" and then 1234.5, while "1.5" loses its point and is read as 15.
    // Text that cannot be converted gives 0, so callers cannot tell it from a typed zero;
    // btnAdicionarClick() and itemAlterado() refuse 0 as a quantity.
    QString t = texto.trimmed();
    t.remove(u'.');
    if (t.isEmpty())
        return 0;
    try {
        return TextoParaValor(t);
    } catch (const std::exception &) {
        return 0;
    }
}

// The flags are built from nothing, because a new QTableWidgetItem is editable by default. The
// caller owns the item until setItem() hands it to a table.
QTableWidgetItem *TfrmTransfFiliais::celula(const QString &texto, bool editavel, bool numerica)
{
    auto *i = new QTableWidgetItem(texto);
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (editavel)
        f |= Qt::ItemIsEditable;
    i->setFlags(f);
    if (numerica)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// --- Product entry.

void TfrmTransfFiliais::HabilitaBotoesProduto(bool habilitado)
{
    btnAdicionar->setEnabled(habilitado);
    btnRemover->setEnabled(habilitado);
    btnCancelar->setEnabled(!habilitado);
    // While a row is being edited this button is the "Salvar" button and has to stay enabled: with
    // editando_ true and habilitado false the result is true. So editando_ must be set before this
    // method is called, as both btnEditarClick() and btnCancelarClick() do.
    btnEditar->setEnabled(editando_ ? !habilitado : habilitado);
}

void TfrmTransfFiliais::LimpaCamposProduto()
{
    // The product is dropped together with the texts; otherwise typing the same code again would
    // reuse the earlier reading instead of looking it up.
    produto_.reset();
    for (QLineEdit *e : {edtCodProd, edtDescricao, edtFatorQtd, edtQtd, edtPEQtd, edtVrUnit})
        e->clear();
    for (QComboBox *c : {wwdblckFatorUnid, wwdblckUnid, wwdblckPEUnid})
        c->setCurrentIndex(-1);
}

// Inputs are required when their "tag" property is 1. Those not visible now, for instance on
// another page, have their mark hidden instead of shown. findChildren() returns a list of its own,
// so the marks created inside the loop do not disturb it.
void TfrmTransfFiliais::MarcaCamposObrigatorios()
{
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w->property("tag").toInt() != 1)
            continue;
        if (w->isVisible())
            marcaCampo(w);
        else
            desmarcaCampo(w);
    }
}

void TfrmTransfFiliais::marcaCampo(QWidget *campo)
{
    if (!campo->parentWidget())
        return;
    // One mark per input: an existing one is placed again and shown, and a new one is created only
    // the first time.
    if (auto *i = indicador(campo)) {
        i->segue();
        i->show();
        return;
    }
    (new IndicadorObrigatorio(campo))->show();
}

void TfrmTransfFiliais::desmarcaCampo(QWidget *campo)
{
    if (auto *i = indicador(campo))
        i->hide();
}

void TfrmTransfFiliais::DesmarcaCamposObrigatorios()
{
    for (QWidget *w : findChildren<QWidget *>())
        if (w->property("tag").toInt() == 1)
            desmarcaCampo(w);
}

bool TfrmTransfFiliais::CampoMarcado(const QWidget *campo) const
{
    const IndicadorObrigatorio *i = indicador(campo);
    // isHidden() tells whether the mark itself was hidden, whereas isVisible() would also be false
    // while the page or the wizard is not on screen.
    return i && !i->isHidden() && i->toolTip() == u"Campo obrigatório"_s;
}

void TfrmTransfFiliais::PesquisaProduto()
{
    // A code that is empty or not a number is looked up as 0.
    const int codigo = edtCodProd->text().toInt();
    try {
        const std::optional<sales::ProdutoTransferencia> p =
            sales::LeProdutoTransferencia(dm_.adoconn(), db::currentCompany(), codigo);
        if (!p) {
            MensagemSistema(u"Produto não encontrado! "_s, u"I"_s);
            LimpaCamposProduto();
            return;
        }
        produto_ = p;
        edtDescricao->setText(p->descricao);
        // The unit lists are read again before the selections below, so that the chosen units, and
        // any unit mostraUnidade() has to append, go into the fresh lists.
        reabreUnidades();
        mostraUnidade(wwdblckFatorUnid, p->fatorUn);
        mostraUnidade(wwdblckUnid, p->unid);
        mostraUnidade(wwdblckPEUnid, p->peUnid);
        edtVrUnit->setText(valor(p->vrCompra));
        // A product with a conversion unit needs its factor typed first; the others go straight to
        // the quantity.
        if (!p->fatorUn.isEmpty())
            edtFatorQtd->setFocus();
        else
            edtQtd->setFocus();
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar produto! Msg.Original: "_s + errorMessage(e), u"E"_s);
        LimpaCamposProduto();
    }
}

void TfrmTransfFiliais::btnAdicionarClick()
{
    if (edtCodProd->text().trimmed().isEmpty()) {
        MensagemSistema(u"Selecione um produto válido antes de adicioná-lo à Transferêcnia!"_s,
                        u"I"_s);
        return;
    }
    // Covers a code changed after the last lookup: with product 10 loaded and 12 typed, 12 is read
    // now. The lookup also refills the description, the units and the unit value, so a price typed
    // before it is replaced by the purchase price.
    if (!produto_ || produto_->codProd != edtCodProd->text().toInt())
        PesquisaProduto();
    // Not found or failed: PesquisaProduto() has already shown its message and cleared the fields.
    if (!produto_)
        return;
    const double qtd = numeroDigitado(edtQtd->text());
    if (edtQtd->text().trimmed().isEmpty() || qtd <= 0) {
        MensagemSistema(u"Insira uma quantidade maior que 0 (zero) para o produto antes de "
                        "adicioná-lo à Transferêcnia!"_s,
                        u"I"_s);
        return;
    }
    // Each product may appear once in a transfer. To change its quantity the existing row is
    // edited, not added again.
    if (!sales::ProdutoNaoInserido(itens_, produto_->codProd)) {
        MensagemSistema(u"Produto já inserido!"_s, u"I"_s);
        LimpaCamposProduto();
        edtCodProd->setFocus();
        return;
    }
    sales::ItemComposicaoTransferencia item;
    // The item keeps its own copy of the product, so clearing the entry fields afterwards does not
    // touch the list. An empty factor, package quantity or unit value is stored as 0.
    item.produto = *produto_;
    item.qtd = qtd;
    item.vrUnit = numeroDigitado(edtVrUnit->text());
    item.fator = numeroDigitado(edtFatorQtd->text());
    item.peQtd = numeroDigitado(edtPEQtd->text());
    itens_.append(item);
    mostraItens();

    sales::ParametroTransferencia p;
    try {
        if (!sales::LeParametroTransferencia(dm_.adoconn(), db::currentCompany(),
                                             codigoFilialAtual(cbbFilialOrg),
                                             codigoFilialAtual(cbbFilialDest), p)) {
            MensagemSistema(u"Não há parâmetros cadastrados para essa filial de Orgigem!\rPor "
                            "favor, realize o cadastro de parâmetros para esta filial de origem "
                            "e tente novamente."_s,
                            u"I"_s);
            return;
        }
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao realizar pesquisa de parâmetros da Transferência! Msg.: "_s +
                            errorMessage(e),
                        u"I"_s);
        return;
    }
    // Only then may the unit value be changed in the grid; otherwise it stays the purchase
    // price.
    vrUnitEditavel_ = p.habEdcVrUnit == u"S"_s;
    // The rows are drawn a second time because the flag above decides whether the unit value cells
    // are editable, and the first drawing used its earlier value.
    mostraItens();
    LimpaCamposProduto();
    edtCodProd->setFocus();
}

void TfrmTransfFiliais::btnEditarClick()
{
    // The same button starts the edit and, on the second click, stores it. Without a current row
    // the first click does nothing and the state stays as it was.
    if (!editando_) {
        const int linha = grdItens->currentRow();
        if (linha < 0)
            return;
        editando_ = true;
        btnEditar->setText(u"Salvar"_s);
        HabilitaBotoesProduto(false);
        grdItens->setFocus();
        // Opens the editor on the quantity, the cell that can be edited whatever the branch
        // parameters say.
        grdItens->editItem(grdItens->item(linha, kColunaQtd));
        return;
    }
    // Leaving the editor stores the cell; the row is then as the list holds it.
    grdItens->setCurrentCell(grdItens->currentRow(), 0);
    editando_ = false;
    btnEditar->setText(u"Editar"_s);
    HabilitaBotoesProduto(true);
    mostraItens();
}

void TfrmTransfFiliais::btnCancelarClick()
{
    editando_ = false;
    btnEditar->setText(u"Editar"_s);
    HabilitaBotoesProduto(true);
    mostraItens();
}

void TfrmTransfFiliais::btnRemoverClick()
{
    LimpaCamposProduto();
    // Read before the confirmation and the removal; with no row selected nothing is asked. After
    // removeAt() the redraw selects the same index again, so the next product takes the place of
    // the removed one.
    const int linha = grdItens->currentRow();
    if (linha < 0 || linha >= itens_.size())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir o produto "_s +
                                itens_.at(linha).produto.descricao + u" da Transferência?"_s,
                            u"N"_s))
        return;
    itens_.removeAt(linha);
    mostraItens();
}

// Takes a cell typed by the user into itens_, which is the source of both grids, the report and
// the run. The grid is only a view of it.
void TfrmTransfFiliais::itemAlterado(int linha, int coluna)
{
    // Ignores the changes that come from mostraLinha() and mostraItens() themselves; without the
    // flag the redraw at the end of this method would call it again without end.
    if (preenchendo_ || linha < 0 || linha >= itens_.size())
        return;
    QTableWidgetItem *celulaAlterada = grdItens->item(linha, coluna);
    if (!celulaAlterada)
        return;
    sales::ItemComposicaoTransferencia &item = itens_[linha];
    if (coluna == kColunaQtd) {
        // A quantity of 0, a negative one or text that is no number leaves the item as it was.
        const double qtd = numeroDigitado(celulaAlterada->text());
        if (qtd > 0)
            sales::AlteraQuantidadeItem(item, qtd);
    } else if (coluna == kColunaVrUnit && vrUnitEditavel_) {
        item.vrUnit = numeroDigitado(celulaAlterada->text());
    }
    // Redrawn whether or not the value was accepted: a typed "abc" gives way to the stored
    // quantity, and an accepted "5" is shown with its three decimals.
    mostraLinha(linha);
}

void TfrmTransfFiliais::mostraLinha(int linha)
{
    preenchendo_ = true;
    preencheLinha(grdItens, linha, itens_.at(linha), vrUnitEditavel_);
    preenchendo_ = false;
}

void TfrmTransfFiliais::mostraItens()
{
    // Taken before setRowCount(), which can change the current row when the table shrinks. At the
    // end the row is selected again only if it still exists.
    const int atual = grdItens->currentRow();
    preenchendo_ = true;
    grdItens->setRowCount(static_cast<int>(itens_.size()));
    grdResumo->setRowCount(static_cast<int>(itens_.size()));
    for (int i = 0; i < itens_.size(); ++i) {
        preencheLinha(grdItens, i, itens_.at(i), vrUnitEditavel_);
        // The summary grid gets the same rows but never an editable unit value. Both grids are
        // filled here, so they cannot differ after a change in the list.
        preencheLinha(grdResumo, i, itens_.at(i), false);
    }
    preenchendo_ = false;
    if (atual >= 0 && atual < itens_.size())
        grdItens->selectRow(atual);
}

// Returns 0 when nothing is chosen, which saiComposicao() refuses. An entry without data has its
// code taken from the text shown.
int TfrmTransfFiliais::codigoFilialAtual(const QComboBox *combo)
{
    if (combo->currentIndex() < 0)
        return 0;
    const QVariant dado = combo->currentData();
    return dado.isValid() && !dado.isNull() ? dado.toInt()
                                            : sales::CodigoFilialTexto(combo->currentText());
}

// --- Leaving the composition, the summary.

bool TfrmTransfFiliais::saiComposicao()
{
    const int empresa = db::currentCompany();
    const int origem = codigoFilialAtual(cbbFilialOrg);
    const int destino = codigoFilialAtual(cbbFilialDest);
    // The header is started over at each attempt to leave the page, so after going back and
    // choosing other branches nothing of the earlier attempt remains. It is filled before the
    // checks below; a refusal leaves it filled, and the next attempt resets it.
    sales::CabecalhoTransferencia &c = execucao_.registro.cabecalho;
    c = {};
    c.empresa = empresa;
    c.filialOrigem = origem;
    c.filialDestino = destino;
    c.usuarioCad = db::currentNickname();
    // The transfer's date is the server's, as every document date.
    c.dtHrCad = db::DataHoraServidor(dm_.adoconn());
    // Leaving the composition means a new transfer: it is not a continuation and has no documents
    // yet, so Transferencia() copies no document numbers.
    execucao_.continuando = false;
    execucao_.registro.documentos.reset();
    execucao_.data = c.dtHrCad.date();

    sales::ParametroTransferencia p;
    bool temParametro = false;
    try {
        temParametro = sales::LeParametroTransferencia(dm_.adoconn(), empresa, origem, destino, p);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao adicionar dados da transferência! Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return false;
    }
    // The missing parameters are reported only for two valid, different branches. With no origin
    // chosen (0) the reading also finds none, but the user should get the specific message from
    // the checks further down.
    if (!temParametro && origem > 0 && destino > 0 && origem != destino) {
        MensagemSistema(u"Não há parâmetros cadastrados para essa filial de Orgigem e Filial "
                        "Destino!\rPor favor, realize o cadastro de parâmetros para esta filial "
                        "de origem e Filial Destino e tente novamente."_s,
                        u"I"_s);
        return false;
    }
    // Marks the required inputs and those at fault, even if these have no "tag", shows the message
    // and puts the focus on the first one. It returns false so that each check can return it
    // directly. The list must have at least one input, because constFirst() needs it.
    const auto recusa = [this](const QString &texto, QList<QWidget *> campos) {
        MarcaCamposObrigatorios();
        for (QWidget *w : campos)
            marcaCampo(w);
        MensagemSistema(texto, u"I"_s);
        campos.constFirst()->setFocus();
        return false;
    };
    if (origem <= 0)
        return recusa(u"Selecione a filial de Origem da Transferência!"_s, {cbbFilialOrg});
    if (destino <= 0)
        return recusa(u"Selecione a filial de Destino da Transferência!"_s, {cbbFilialDest});
    if (origem == destino)
        return recusa(u"A Filial de Destino da Transferência deve ser diferente da Filial de "
                      "Origem! Por favor, tente novamente! "_s,
                      {cbbFilialOrg, cbbFilialDest});
    if (itens_.isEmpty())
        return recusa(u"Selecione ao menos um produto para a composição da Transferência! "_s,
                      {edtCodProd});
    DesmarcaCamposObrigatorios();
    preencheResumo();
    return true;
}

void TfrmTransfFiliais::preencheResumo()
{
    const sales::CabecalhoTransferencia &c = execucao_.registro.cabecalho;
    // A new transfer is numbered when it is first recorded.
    edtCodTrans->setText(c.codTrans > 0 ? QString::number(c.codTrans) : QString());
    edtData->setText(QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    edtResumoOrigem->setText(cbbFilialOrg->currentText());
    edtResumoDestino->setText(cbbFilialDest->currentText());
    memoPlano->setPlainText(
        u"Confira o que será feito nas próximas etapas:\r\r\r"_s +
        u"1º - Será criado um pedido de venda na filial Origem: "_s + cbbFilialOrg->currentText() +
        u", onde será negativado o estoque dos produtos selecionados.\r\r"_s +
        u"2º - Será criado um lançamento de entrada na filial Destino: "_s +
        cbbFilialDest->currentText() +
        u", onde será positivado o estoque dos produtos solicitados.\r\r"_s +
        u"3º - Os processos para geração da Nota Fiscal Eletrônica de saída do Estoque da Filial "
        "Origem serão realizados.\r\r\r"_s +
        u"ATENÇÃO: Sempre confira os dados da Transferência em cada passo realizado para evitar "
        "erros de estoque nas Filiais Origem e Destino."_s);
    // Fills the summary grid too, from the same list.
    mostraItens();
}

// The rows come from itens_, but the branch names come from the summary page's fields, so
// preencheResumo() must have filled them before the report is built.
report::Document TfrmTransfFiliais::RelatorioResumo() const
{
    report::BandReport r(report::PageSetup::a4());
    const report::Font normal = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    const report::Font titulo = report::reportFont(11, true);
    const sales::CabecalhoTransferencia &c = execucao_.registro.cabecalho;
    r.pageHeader()
        .height(44)
        .text(0, 0, u":: ERP - Tarvo ::"_s, negrito)
        .text(120, 0, u"Página            :"_s, normal)
        .pageNumber(150, 0, 40, u"%1"_s, report::Align::Left, normal)
        .text(120, 5,
              u"Data/Hora Emissão : "_s +
                  QDateTime::currentDateTime().toString(u"dd/MM/yyyy HH:mm:ss"_s),
              normal)
        .text(0, 6, u"TransferÊncia entre Filiais - Resumo"_s, titulo)
        .text(0, 14, u"Usuário Emissão   : "_s + nomeUsuario(), normal)
        .text(120, 14, u"Data   : "_s + execucao_.data.toString(u"dd-MM-yyyy"_s), normal)
        .text(0, 19,
              u"Transferência     : "_s + (c.codTrans > 0 ? QString::number(c.codTrans) : QString()),
              normal)
        .text(0, 24, u"Filial Origem : "_s + edtResumoOrigem->text(), normal)
        .text(100, 24, u"Filial Destino: "_s + edtResumoDestino->text(), normal)
        .line(0, 30, 190, 30)
        .text(0, 33, u"Cód. Prod."_s, negrito)
        .text(20, 33, u"Descrição"_s, negrito)
        .text(95, 33, u"Unidade"_s, negrito)
        .text(110, 33, u"Quantidade"_s, negrito)
        .text(135, 33, u"Padrão Enc."_s, negrito)
        .text(162, 33, u"Fator Conv."_s, negrito)
        .line(0, 38, 190, 38);
    // Each field starts at the x of its caption in the page header, and its width ends before the
    // next one: the quantity runs from 110 to 132 and the next column starts at 135. The names
    // must match the keys given to addRow() below.
    r.detail()
        .height(5)
        .field(0, 0, 18, u"COD_PROD"_s, QString(), report::Align::Left, normal)
        .field(20, 0, 73, u"DESCRICAO"_s, QString(), report::Align::Left, normal)
        .field(95, 0, 13, u"UNID"_s, QString(), report::Align::Left, normal)
        .field(110, 0, 22, u"QTD"_s, QString(), report::Align::Right, normal)
        .field(135, 0, 25, u"PADRAO"_s, QString(), report::Align::Left, normal)
        .field(162, 0, 28, u"FATOR"_s, QString(), report::Align::Left, normal);
    report::ReportRun run(r);
    for (const sales::ItemComposicaoTransferencia &i : itens_)
        run.addRow({{u"COD_PROD"_s, QString::number(i.produto.codProd)},
                    {u"DESCRICAO"_s, i.produto.descricao},
                    {u"UNID"_s, i.produto.unid},
                    {u"QTD"_s, formatFloat(u"#,0.000"_s, i.qtd)},
                    {u"PADRAO"_s, formatFloat(u"#,0.000"_s, i.peQtd) + u" "_s + i.produto.peUnid},
                    {u"FATOR"_s, formatFloat(u"#,0.000"_s, i.fator) + u" "_s + i.produto.fatorUn}});
    return run.finish();
}

void TfrmTransfFiliais::btnResumoProdutosClick()
{
    // Both building the report and showing it can throw; the user then gets a message and the
    // wizard stays open.
    try {
        report::ShowPreview(RelatorioResumo(), u"TransferÊncia entre Filiais - Resumo"_s, this);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
}

// --- The run.

void TfrmTransfFiliais::habilitaBotoes(bool proximo, bool anterior, bool fechar)
{
    // Acts on the current page only, so it has to be called after the wizard has moved to the page
    // meant.
    const int id = currentId();
    setNextEnabled(id, proximo);
    setBackEnabled(id, anterior);
    if (cancelButton())
        cancelButton()->setEnabled(fechar);
}

void TfrmTransfFiliais::marcaLinha(sales::LinhaTransferencia linha, sales::EstadoLinha estado)
{
    const int i = static_cast<int>(linha);
    // A step without a label on the page is ignored, log and pause included.
    if (i < 0 || i >= linhasPassos.size())
        return;
    QLabel *rotulo = linhasPassos.at(i);
    // The plain text is kept in the property "texto"; the symbol is put before that and not before
    // the text shown, otherwise a step going from current to done would pile up "✔ ► ".
    const QString texto = rotulo->property("texto").toString();
    switch (estado) {
    case sales::EstadoLinha::Atual:
        rotulo->setText(u"► "_s + texto);
        rotulo->setStyleSheet(u"font-weight: bold;"_s);
        break;
    case sales::EstadoLinha::Concluida:
        rotulo->setText(u"✔ "_s + texto);
        rotulo->setStyleSheet(u"color: darkgreen;"_s);
        break;
    case sales::EstadoLinha::Falhou:
        rotulo->setText(u"✖ "_s + texto);
        rotulo->setStyleSheet(u"color: red;"_s);
        break;
    }
    // The log is copied at every mark, so the user sees it grow while the run is still inside
    // ExecutaTransferencia().
    memoLog->setPlainText(execucao_.log);
    // The pause between the steps lets the user follow the log.
    if (estado == sales::EstadoLinha::Atual && linha != sales::LinhaTransferencia::Inicio)
        ui::AguardaPasso(2000);
}

void TfrmTransfFiliais::entraGerar()
{
    // After a failed run the user may go back and enter this page again, so the marks and colours
    // of the earlier run are removed first.
    for (QLabel *l : linhasPassos) {
        l->setText(l->property("texto").toString());
        l->setStyleSheet(QString());
    }
    marcaLinha(sales::LinhaTransferencia::Inicio, sales::EstadoLinha::Atual);
    habilitaBotoes(false, false, false);
    // Cleared after the first mark, because marcaLinha() has just copied the earlier run's log
    // into memoLog.
    execucao_.log.clear();
    memoLog->clear();
    // With no carrier chosen the data is invalid and the code becomes 0.
    execucao_.transportadora = dblkcbbDescTransp->currentData().toInt();
    execucao_.marcaLinha = [this](sales::LinhaTransferencia l, sales::EstadoLinha e) {
        marcaLinha(l, e);
    };
    sales::PreparaExecucaoTransferencia(execucao_, itens_);
    // The page is painted before the run starts.
    QTimer::singleShot(0, this, [this] {
        ui::AguardaPasso(1000);
        // Nothing else is worked on while the run writes.
        QWidget *principal = window();
        // The top-level window is disabled, not just the wizard, so neither its menus nor a second
        // click can start other work between the steps. It is enabled again before the buttons and
        // the page are changed.
        principal->setEnabled(false);
        destino_ = sales::ExecutaTransferencia(dm_.adoconn(), execucao_, passos);
        principal->setEnabled(true);
        memoLog->setPlainText(execucao_.log);
        // After a failure the wizard stays on this page, with only going back and closing allowed.
        // The two NF-e destinations share a page; entraGerarNFe() reads destino_ to choose the
        // step window to start with.
        switch (destino_) {
        case sales::DestinoTransferencia::Falhou:
            habilitaBotoes(false, true, true);
            break;
        case sales::DestinoTransferencia::GerarNFe:
        case sales::DestinoTransferencia::ImprimirDANFE:
            goTo(jvWizGerarNFe, false);
            break;
        case sales::DestinoTransferencia::Entrada:
            goTo(JvWizardGeraLancEntrada, false);
            break;
        }
    });
}

void TfrmTransfFiliais::entraGerarNFe()
{
    // All three buttons are off while the NF-e is generated, sent and answered. ImprimeDANFE()
    // enables the next one, and HabilitaCancelarNFe() the cancel one when an NF-e window asks for
    // it.
    habilitaBotoes(false, false, false);
    if (destino_ == sales::DestinoTransferencia::ImprimirDANFE)
        ImprimeDANFE();
    else
        GeraNFe();
}

TfrmEtapaNFe *TfrmTransfFiliais::acopla(TfrmEtapaNFe *janela, const QString &subtitulo,
                                        const QString &falha)
{
    try {
        // The earlier step is hidden before the new one is docked into the same panel, and etapa_
        // takes the new window only once it is shown.
        if (etapa_ && etapa_ != janela)
            etapa_->hide();
        janela->Acopla(pnlNFe);
        setStepSubtitle(jvWizGerarNFe, subtitulo);
        janela->show();
        etapa_ = janela;
        return janela;
    } catch (const std::exception &e) {
        MensagemSistema(falha + errorMessage(e), u"E"_s);
        // The window is destroyed here, so after a nullptr the caller must not touch the pointer
        // it passed in.
        delete janela;
        return nullptr;
    }
}

void TfrmTransfFiliais::GeraNFe()
{
    acopla(new TfrmGerarNFe(dm_, status_), u"Gerando a Nota Fiscal..."_s,
           u"Erro ao abrir formulário de geração de Nota Fiscal. Msg Orig.: "_s);
}

void TfrmTransfFiliais::EnviaLote()
{
    // The step flag decides whether the step may open: "E" for sending, "R" for the answer, "I"
    // for the DANFE. With another value the request is ignored and the docked window stays.
    if (status_.valores.EtapaNFe != u"E"_s)
        return;
    auto *janela = new TfrmEnviarLote(dm_, status_);
    if (acopla(janela, u"Enviando lote de Notas Fiscais para o SEFAZ..."_s,
               u"Erro ao abrir formulário de envio de lote de Nota Fiscal. Msg Orig.: "_s)) {
        // Only after a successful docking, since acopla() destroys the window when it fails.
        janela->dblckEmpresa->setEnabled(true);
        janela->dblckFilial->setEnabled(true);
    }
}

void TfrmTransfFiliais::ConsultaRetorno()
{
    if (status_.valores.EtapaNFe != u"R"_s)
        return;
    auto *janela = new TfrmConsultarRetorno(dm_, status_);
    // This is nullptr until setCancelamento() has been called on the wizard.
    janela->setCancelamento(cancelamento_);
    acopla(janela, u"Retorno de status da Nota Fiscal gerada."_s,
           u"Erro ao abrir formulário de consulta de retorno do SEFAZ. Msg Orig.: "_s);
}

void TfrmTransfFiliais::ImprimeDANFE()
{
    // Continued at the DANFE, the step flag is where the answered NF-e stands.
    if (destino_ == sales::DestinoTransferencia::ImprimirDANFE)
        status_.valores.EtapaNFe = u"I"_s;
    if (status_.valores.EtapaNFe != u"I"_s)
        return;
    auto *janela = new TfrmImpressaoDANFE(dm_, status_);
    // The date fields take day, month and a two-digit year.
    const QString hoje = dm_.adoconn().serverDateTime().date().toString(u"dd/MM/yy"_s);
    if (!acopla(janela, u"Impressão do DANFE"_s,
                u"Erro ao abrir formulário de impressão do DANFE. Msg Orig.: "_s))
        return;
    // Enabled before the search, so a search that fails still leaves the user able to go on to the
    // entry at the destination.
    habilitaBotoes(true, false, false);
    try {
        // Both ends of the period are today by the database server's clock, so the search is
        // limited to today's notes, whatever the workstation's date.
        janela->mskDtInicial->setText(hoje);
        janela->mskDtFinal->setText(hoje);
        janela->actPesquisarExecute();
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao abrir formulário de impressão do DANFE. Msg Orig.: "_s +
                            errorMessage(e),
                        u"E"_s);
    }
}

void TfrmTransfFiliais::entraEntrada()
{
    habilitaBotoes(false, false, false);
    // The NF-e steps are over, so the docked window is closed before the entry is written, and
    // etapaAcoplada() returns nullptr from here on.
    if (etapa_) {
        etapa_->close();
        etapa_ = nullptr;
    }
    memoLogEntrada->setPlainText(execucao_.log);
    // Replaces the callback set by entraGerar(), which refreshed only the log of the run page;
    // this one also shows the progress on the page now open.
    execucao_.marcaLinha = [this](sales::LinhaTransferencia l, sales::EstadoLinha e) {
        marcaLinha(l, e);
        memoLogEntrada->setPlainText(execucao_.log);
    };
    const bool ok = sales::ExecutaEntradaTransferencia(dm_.adoconn(), execucao_, passos);
    memoLogEntrada->setPlainText(execucao_.log);
    // The pause gives time to read the final log; after a failure the message is left on the page
    // without waiting.
    if (ok)
        ui::AguardaPasso(2000);
    // Next and close are enabled whatever the result; going back stays off.
    habilitaBotoes(true, false, true);
}

// --- The NF-e windows' host.

TransferenciaNFe TfrmTransfFiliais::Transferencia() const
{
    TransferenciaNFe t;
    const sales::CabecalhoTransferencia &c = execucao_.registro.cabecalho;
    t.codEmp = c.empresa;
    t.codTrans = c.codTrans;
    // Before the documents exist only the company and the transfer number are filled; the other
    // fields keep their initial values.
    if (execucao_.registro.documentos) {
        const sales::DocumentosTransferencia &d = *execucao_.registro.documentos;
        t.codDivNF = inteiro(d.codDivNF);
        t.nfTrans = inteiro(d.nf);
        t.codLancNFTrans = inteiro(d.codLancNF);
    }
    return t;
}

void TfrmTransfFiliais::EnviaLoteTransferencia()
{
    const sales::CabecalhoTransferencia &c = execucao_.registro.cabecalho;
    // Writes the status held in memory, so the NF-e window has to call MarcaStatusTransferencia()
    // before this. The status is recorded before the next step opens, so a transfer interrupted
    // there can be continued from it. The two methods below follow the same order.
    sales::AtualizaStatusTransferencia(dm_.adoconn(), c.empresa, c.codTrans, c.status);
    EnviaLote();
}

void TfrmTransfFiliais::ConsultaRetornoTransferencia()
{
    const sales::CabecalhoTransferencia &c = execucao_.registro.cabecalho;
    sales::AtualizaStatusTransferencia(dm_.adoconn(), c.empresa, c.codTrans, c.status);
    ConsultaRetorno();
}

void TfrmTransfFiliais::ImprimeDANFETransferencia()
{
    const sales::CabecalhoTransferencia &c = execucao_.registro.cabecalho;
    sales::AtualizaStatusTransferencia(dm_.adoconn(), c.empresa, c.codTrans, c.status);
    ImprimeDANFE();
}

void TfrmTransfFiliais::MarcaStatusTransferencia(const QString &status)
{
    // Changes only the record in memory; it reaches the database through GravaTransferencia() or
    // one of the three methods that open the next step.
    execucao_.registro.cabecalho.status = status;
}

void TfrmTransfFiliais::GravaTransferencia(int tipoInclusao)
{
    // The prefix is needed: inside the class the plain name would find this method and not the
    // function that writes the record.
    sales::GravaTransferencia(dm_.adoconn(), execucao_.registro, tipoInclusao);
}

void TfrmTransfFiliais::HabilitaCancelarNFe()
{
    // Ignored on other pages, where the entry methods of the page control the button themselves.
    if (currentId() == jvWizGerarNFe && cancelButton())
        cancelButton()->setEnabled(true);
}

void TfrmTransfFiliais::LimpaAssistente()
{
    if (etapa_) {
        // etapa_ is emptied before the window is destroyed, so anything that runs during the
        // destruction already finds no docked step.
        TfrmEtapaNFe *janela = etapa_.data();
        etapa_ = nullptr;
        delete janela;
    }
    itens_.clear();
    pendentes_.clear();
    produto_.reset();
    // Clears the record, the log and the callback of the last run together, so the next transfer
    // starts with none of them.
    execucao_ = {};
    destino_ = sales::DestinoTransferencia::GerarNFe;
    // Lets the method run before the pages and their widgets are created; the data above is reset
    // in either case.
    if (grdItens) {
        mostraItens();
        grdPendentes->setRowCount(0);
        memoLog->clear();
        memoLogEntrada->clear();
    }
}

} // namespace tarvo::nfe

// The window's side of the movement's totals, fiscal lookup, search and boleto line: the
// movement's datasets in and out of the receipt's records, and the panels.

#include "stock/ui/f_movim_est.h"

#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "invoicing/parametros_nota_fiscal.h"
#include "invoicing/pesquisa_mov_entrada.h"
#include "receipt/entrada/situacao_fiscal_movimento.h"
#include "receipt/entrada/soma_movimento.h"
#include "stock/tdm_est.h"
#include "stock/ui/painel_linha_boleto.h"
#include "stock/ui/painel_totais_movimento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace tarvo::stock {

namespace {

using receipt::CabecalhoXMLEntrada;
using receipt::ItemXMLEntrada;
using receipt::Valor;

// Pairs each header column with the record member it fills. recalculaTotais walks this table both
// to read and to write back, so one new row covers both directions. Pair by the table and not by
// likeness of names: VR_PRODUTOS goes with VrNF, while VLR_TOT_PRODUTOS goes with VrProdutos.
const struct {
    const char *coluna;
    Valor CabecalhoXMLEntrada::*campo;
} kCabecalho[] = {
    {"VR_FRETE", &CabecalhoXMLEntrada::vFrete},
    {"VR_SEGURO", &CabecalhoXMLEntrada::vSeguro},
    {"VR_DESP_ACESSORIAS", &CabecalhoXMLEntrada::vDespesas},
    {"VLR_TOT_PRODUTOS", &CabecalhoXMLEntrada::VrProdutos},
    {"VR_PRODUTOS", &CabecalhoXMLEntrada::VrNF},
    {"BC_ICMS", &CabecalhoXMLEntrada::VrBCICMS},
    {"VR_ICMS", &CabecalhoXMLEntrada::VrICMS},
    {"VLR_TOT_IPI", &CabecalhoXMLEntrada::VrIPI},
    {"VR_DESCONTO", &CabecalhoXMLEntrada::vDesconto},
    {"ST_BASE_ICMS", &CabecalhoXMLEntrada::BCICMSST},
    {"ST_VR_ICMS", &CabecalhoXMLEntrada::VrICMSST},
    {"VLR_TOT_FCP", &CabecalhoXMLEntrada::Vlr_FCP},
    {"VLR_TOT_FCP_ST", &CabecalhoXMLEntrada::Vlr_FCP_ST},
};

// The same pairing for an item's numeric columns. ITEM, PRODUTO and CST are not Valor members, so
// itemDe and gravaItem treat them apart.
const struct {
    const char *coluna;
    Valor ItemXMLEntrada::*campo;
} kItem[] = {
    {"VR_TOTAL", &ItemXMLEntrada::VrlTotalProdCad},
    {"QTD", &ItemXMLEntrada::QtdVinc},
    {"VR_DESCONTO", &ItemXMLEntrada::vDesc},
    {"VR_FRETE", &ItemXMLEntrada::vFrete},
    {"VR_SEGURO", &ItemXMLEntrada::vSeguro},
    {"VR_DESPACESS", &ItemXMLEntrada::vOutras},
    {"PERC_IPI", &ItemXMLEntrada::pIPI},
    {"BC_IPI", &ItemXMLEntrada::BC_IPI},
    {"VLR_IPI", &ItemXMLEntrada::vIPI},
    {"VLR_PAUTA_IPI", &ItemXMLEntrada::vUnid},
    {"QTD_TRIB", &ItemXMLEntrada::qUnid},
    {"VLR_UNIT_TRIB", &ItemXMLEntrada::vUnTrib},
    {"FATOR_QTD_TRIB", &ItemXMLEntrada::FATOR_QTD_TRIB},
    {"ALIQ_PIS", &ItemXMLEntrada::pPIS},
    {"BC_PIS", &ItemXMLEntrada::BC_PIS},
    {"VR_PIS", &ItemXMLEntrada::vPIS},
    {"ALIQ_COFINS", &ItemXMLEntrada::pCOFINS},
    {"BC_COFINS", &ItemXMLEntrada::BC_COFINS},
    {"VR_COFINS", &ItemXMLEntrada::vCOFINS},
    {"ICMS", &ItemXMLEntrada::pICMS},
    {"RED_BASE_ICMS", &ItemXMLEntrada::RedBCICMS},
    {"VR_ICMS_ORIGINAL", &ItemXMLEntrada::VrICMSOriginal},
    {"ST_PERC_MVA", &ItemXMLEntrada::pIVA},
    {"ST_ALIQ_ICMS_INTERNA", &ItemXMLEntrada::AliqInt},
    {"ST_RED_BC_OPER_PROP", &ItemXMLEntrada::RedBCST},
    {"BC_ICMS_ST", &ItemXMLEntrada::BCICMSST},
    {"VR_ICMS_ST", &ItemXMLEntrada::VrICMSST},
    {"VLR_BC_FCP", &ItemXMLEntrada::Vlr_BC_FCP},
    {"PERC_FCP", &ItemXMLEntrada::Perc_FCP},
    {"VLR_FCP", &ItemXMLEntrada::Vlr_FCP},
    {"VLR_BC_FCP_ST", &ItemXMLEntrada::Vlr_BC_FCP_ST},
    {"PERC_FCP_ST", &ItemXMLEntrada::Perc_FCP_ST},
    {"VLR_FCP_ST", &ItemXMLEntrada::Vlr_FCP_ST},
};

// A null column becomes an empty Valor and not 0, so that "not filled in" survives the trip
// through the record.
Valor le(const db::Field &f)
{
    return f.IsNull() ? Valor() : Valor(f.AsFloat());
}

// Sets the field only when the value really differs, so an unchanged column is not assigned again.
// An empty Valor is written as null.
void escreve(db::Field &f, const Valor &v)
{
    const QVariant novo = v ? QVariant(*v) : QVariant();
    // A null field equals only an empty value, so null against 0 counts as a change. The 1.0 added
    // to both sides is there because qFuzzyCompare is of no use next to zero: 0 against 1e-13 is
    // compared as 1 against 1.0000000000001 and passes as equal.
    const bool igual =
        f.IsNull() ? !v : (v && qFuzzyCompare(1.0 + f.AsFloat(), 1.0 + *v));
    if (!igual)
        f.SetValue(novo);
}

// Copies the dataset's current row; the caller has to position it first.
ItemXMLEntrada itemDe(db::Dataset &itens)
{
    ItemXMLEntrada i;
    i.ITEM = itens.FieldByName(QStringLiteral("ITEM")).AsInteger();
    // A blank or non-numeric product code gives 0.
    i.ProdutoVinc = itens.FieldByName(QStringLiteral("PRODUTO")).AsString().trimmed().toInt();
    i.CST = itens.FieldByName(QStringLiteral("CST")).AsString();
    for (const auto &m : kItem)
        i.*m.campo = le(itens.FieldByName(QString::fromLatin1(m.coluna)));
    return i;
}

// Writes to the current row, which the caller must already have in edit or insert state, and
// leaves the Post to the caller. ITEM and PRODUTO identify the row and are not written back.
void gravaItem(db::Dataset &itens, const ItemXMLEntrada &i)
{
    for (const auto &m : kItem)
        escreve(itens.FieldByName(QString::fromLatin1(m.coluna)), i.*m.campo);
    if (itens.FieldByName(QStringLiteral("CST")).AsString() != i.CST)
        itens.FieldByName(QStringLiteral("CST")).SetValue(i.CST);
}

} // namespace

// Works in three passes: header and items are copied into records, soma computes over the records,
// and the results go back to the datasets. Both item loops move the dataset's own cursor.
void TF_movim_est::recalculaTotais()
{
    db::Dataset &h = est_->tbMovim;
    db::Dataset &itens = est_->tbmvitem;
    // An item being keyed counts once it is confirmed.
    if (!h.Active() || h.IsEmpty() || !itens.Active() || editandoItem())
        return;
    CabecalhoXMLEntrada cab;
    for (const auto &m : kCabecalho)
        cab.*m.campo = le(h.FieldByName(QString::fromLatin1(m.coluna)));
    QList<ItemXMLEntrada> lista;
    for (itens.First(); !itens.Eof(); itens.Next())
        lista << itemDe(itens);

    receipt::OpcoesSomaMovimento o;
    // TIPO "2" is the one value that is not treated as a fiscal note; a blank one counts as a
    // note.
    o.notaFiscal = h.FieldByName(QStringLiteral("TIPO")).AsString().trimmed() != u"2";
    o.recalculo = marcadorSalvarItem_ == 1 || marcadorAlterar_ == 1;
    o.cabecalhoEmEdicao = editandoCabecalho();
    o.stDigitado = invoicing::ParametrosNotaFiscal::le(est_->Connection(), db::currentCompany())
                       .HAB_DIG_ICMS_ST_ENTRADA.trimmed() == u"S";
    // A flag counts as set when its trimmed text is exactly "S"; blank or other text leaves the
    // option off.
    const auto sim = [](const QString &v) { return v.trimmed() == u"S"; };
    o.descBaseIcmsSt = sim(tratamentoFiscal.DESC_BASE_ICMS_ST);
    o.nTribOutrasBcIcms = sim(tratamentoFiscal.N_TRIB_OUTRAS_BCICMS);
    o.descBaseIpi = sim(tratamentoFiscal.DESC_BASE_IPI);
    o.freteBaseIpi = sim(tratamentoFiscal.FRETE_BASE_IPI);
    o.ipiBcPisCofins = sim(tratamentoFiscal.IPI_BC_PISCOFINS);
    receipt::soma(cab, lista, o);

    // Results return by position: the n-th record goes to the n-th row, with no check on ITEM. The
    // dataset must therefore keep its order between the two loops, and the test on n keeps
    // lista[n] within range.
    qsizetype n = 0;
    for (itens.First(); !itens.Eof() && n < lista.size(); itens.Next(), ++n) {
        itens.Edit();
        gravaItem(itens, lista[n]);
        itens.Post();
    }
    // The header is touched only while the user has it in edit; otherwise its sums are dropped
    // here and just the items are stored. No Post is made, as the header's edit is still open.
    if (o.cabecalhoEmEdicao)
        for (const auto &m : kCabecalho)
            escreve(h.FieldByName(QString::fromLatin1(m.coluna)), cab.*m.campo);
}

// Recalculates before showing, so the panel opens on current totals. The panel is built at the
// first call and afterwards just hidden and shown, which also keeps its signals connected once: a
// second connection would run the sums twice per change.
void TF_movim_est::abrePainelTotais()
{
    recalculaTotais();
    if (!painelTotais_) {
        painelTotais_ = new TPainelTotaisMovimento(this);
        painelTotais_->liga(*binderCabecalho_);
        // Freight, insurance and expenses are typed here: their shares change the items.
        connect(painelTotais_, &TPainelTotaisMovimento::despesaAlterada, this,
                [this] { recalculaTotais(); });
        connect(painelTotais_, &TPainelTotaisMovimento::fechado, this,
                [this] { painelTotais_->hide(); });
    }
    const db::Dataset &h = est_->tbMovim;
    painelTotais_->liberaComplementar(chbxNFComplementar->isChecked());
    // The closed dataset is tested first, so TIPO is not read from it; with no movement open the
    // panel gets true, as for a fiscal note.
    painelTotais_->abre(!h.Active() || h.FieldByName(QStringLiteral("TIPO")).AsString().trimmed() !=
                                           u"2");
    // Over the items.
    painelTotais_->adjustSize();
    // The size fixed by adjustSize is needed for this centring. With the group at (20, 300) and
    // 800 by 200 in size, the centre is (419, 399), and a panel of 400 by 100 goes to (219, 349).
    const QRect itens(grpItens->mapTo(this, QPoint(0, 0)), grpItens->size());
    painelTotais_->move(itens.center() - QPoint(painelTotais_->width() / 2,
                                                painelTotais_->height() / 2));
    painelTotais_->raise();
    painelTotais_->show();
}

// The lookup works on a copy of the item, and the copy reaches the dataset only when there was no
// refusal. A refused lookup thus leaves the fields as typed. The row stays in edit afterwards.
void TF_movim_est::buscaSituacaoFiscalItem()
{
    db::Dataset &itens = est_->tbmvitem;
    if (!editandoItem())
        return;
    ItemXMLEntrada i = itemDe(itens);
    const bool novo = itens.State() == db::DatasetState::Insert;
    const std::optional<receipt::RecusaSituacaoFiscal> recusa = receipt::BuscaSituacaoFiscalItem(
        est_->Connection(), db::currentCompany(), dblckCFOCodFiscal->currentText().trimmed(),
        UFParceiro, novo, i, ultimaAliqFcp_);
    if (recusa) {
        // The refusal names the box to correct: "CFOP" sends the focus to the operation's combo,
        // anything else to the product's box.
        MensagemSistema(recusa->mensagem, QStringLiteral("I"));
        (recusa->foco == u"CFOP" ? static_cast<QWidget *>(dblckCFOCodFiscal)
                                 : static_cast<QWidget *>(dbeProduto))
            ->setFocus();
        return;
    }
    gravaItem(itens, i);
}

// Returns the chosen movement's lanc, or 0 when the search ends without a choice.
int TF_movim_est::abrePesquisa()
{
    const std::optional<invoicing::MovimentoEntrada> m = invoicing::AbrePesquisaMovEntrada(this);
    return m ? m->lanc : 0;
}

// Hiding keeps the panel and its contents, so linhaBoletoConfirmada can still ask it for the line
// after it has left the screen.
void TF_movim_est::abrePainelBoleto(bool show)
{
    if (!show) {
        if (painelBoleto_)
            painelBoleto_->hide();
        return;
    }
    if (!painelBoleto_) {
        db::TRyApplicationContextUserData usuario;
        db::TRyApplicationContext::GetUserData(usuario);
        painelBoleto_ = new TPainelLinhaBoleto(usuario.name, this);
        connect(painelBoleto_, &TPainelLinhaBoleto::fechado, this,
                [this] { painelBoleto_->hide(); });
    }
    // Over the header, beside the check box that opened it.
    painelBoleto_->adjustSize();
    const QPoint onde = chbxBoleto->mapTo(this, QPoint(0, chbxBoleto->height()));
    // Keeps the right edge inside the window: in a window 1000 wide, a panel of 400 under a check
    // box at x = 700 is placed at 600.
    painelBoleto_->move(qMin(onde.x(), width() - painelBoleto_->width()), onde.y());
    painelBoleto_->raise();
    painelBoleto_->show();
    painelBoleto_->abre();
}

void TF_movim_est::consultaChaveAcesso(QLineEdit *chave)
{
    ConsultaChaveNFeSefaz(chave->text());
}

void TF_movim_est::limpaLinhaBoleto()
{
    if (painelBoleto_)
        painelBoleto_->limpa();
}

// Gives an empty string when the panel was not opened in this window.
QString TF_movim_est::linhaBoletoConfirmada() const
{
    return painelBoleto_ ? painelBoleto_->linhaConfirmada() : QString();
}

} // namespace tarvo::stock

/*
 * Turns the bytes of a register's movement file into sales in memory; nothing here touches the
 * database. Each public reader cuts the bytes into lines, wraps them one by one in a
 * PositionalLine numbered from 1 and passes them to the line function of its layout. That function
 * opens a sale at the end of the list or completes the last one, so the order of the lines carries
 * meaning. A field that does not convert ends as an Error caught at its line: the sale gets its
 * falha text, the log gets an entry, and the sale's later lines are skipped.
 */
#include "retail/captura_pdv.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/records/positional_line.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace tarvo::retail {

using namespace Qt::StringLiterals;
using records::PositionalLine;

namespace {

// Callers pass trimmed text, so a field holding just blanks becomes a null value instead of an
// empty string.
QVariant textoOuNulo(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The layout flag: the digit of a last "FIM" line; else 1 when the first line names a serial.
int flagDoArquivo(const QList<QByteArray> &linhas)
{
    // An empty file takes flag 0; the return also keeps last() and first() below from being called
    // on an empty list.
    if (linhas.isEmpty())
        return 0;
    if (linhas.last().startsWith("FIM")) {
        // The digit is the fifth byte: "FIM 3" gives flag 3, while a bare "FIM" or a non-digit in
        // that place gives 0.
        const char c = linhas.last().size() >= 5 ? linhas.last().at(4) : '0';
        return c >= '0' && c <= '9' ? c - '0' : 0;
    }
    // This tests the same span that leVenda reads into serieCaixa. Without a "FIM" line the flag
    // can be just 0 or 1.
    return PositionalLine(linhas.first(), 1).blank(289, 20) ? 0 : 1;
}

// Flags 1 and 3 to 9 identify the register by its serial; flags 0 and 2 by its numeric code. The
// same answer decides whether leVenda reads the CFe fields.
bool porSerie(int flag)
{
    return flag == 1 || flag >= 3;
}

// Payments of older register versions, made from the sale's amounts.
void pagamentosDosValores(VendaCapturada &v)
{
    // The number beside each amount is the COD_FORMA written for it. Card is 5 although leVenda
    // reads it third, so the pairs must not be reordered to match the line.
    const std::pair<double, int> valores[] = {
        {v.dinheiro, 1}, {v.cheque, 2}, {v.ticket, 3}, {v.convenio, 4}, {v.cartao, 5}};
    v.pagamentos.clear();
    // SEQ advances for positive amounts alone and so has no gaps: 50.00 in money and 30.00 on card
    // give SEQ 1 with form 1 and SEQ 2 with form 5.
    int seq = 0;
    for (const auto &[valor, codigo] : valores)
        if (valor > 0)
            v.pagamentos.append({{u"SEQ"_s, ++seq}, {u"COD_FORMA"_s, codigo}, {u"VALOR"_s, valor}});
}

// Reads a "VDA" line into a sale without items. A bad field throws, and leLinhaNativa then records
// a failed sale in its place.
VendaCapturada leVenda(const PositionalLine &l, int flag)
{
    VendaCapturada v;
    v.linha = l.lineNumber();
    v.numero = l.integer("numero da venda", 5, 10);
    // Just "2" marks a cancelled sale; other content, a blank included, counts as finalised.
    v.situacao = l.text(16, 1) == u"2"_s ? u'C' : u'F';
    v.dinheiro = l.decimal("dinheiro", 18, 16);
    v.cheque = l.decimal("cheque", 35, 16);
    v.cartao = l.decimal("cartao", 52, 16);
    v.ticket = l.decimal("ticket", 69, 16);
    v.convenio = l.decimal("convenio", 86, 16);
    v.data = l.dateTime("data da venda", 103);
    v.cliente = int(l.integer("cliente", 125, 10));
    v.vendedor = int(l.integer("vendedor", 136, 10));
    v.desconto = l.decimal("desconto", 147, 16);
    v.vencimento = l.date("vencimento", 164);
    v.operador = l.trimmed(237, 40);
    // One of the two identifications is filled and the other keeps its default, so whoever looks
    // up the register must accept either.
    if (porSerie(flag))
        v.serieCaixa = l.trimmed(289, 20);
    else
        v.caixa = int(l.integer("caixa", 278, 10));
    v.versao = l.trimmed(377, 10);
    v.versaoNumero = records::versionNumber(v.versao);
    v.cep = l.trimmed(388, 8);
    // An invalid date is refused like a field that does not convert: the day is part of what
    // identifies a sale when duplicates are looked for.
    if (!v.data.isValid())
        throw Error(u"Linha %1, campo data da venda: vazio."_s.arg(v.linha));
    v.cupom[u"EMAIL_CONSUMIDOR"_s] = textoOuNulo(l.trimmed(397, 50));
    // With no user in the line the COD_USUARIO key stays out of the map, rather than being present
    // with 0.
    const qint64 usuario = l.integer("usuario do PDV", 479, 4);
    if (usuario > 0)
        v.cupom[u"COD_USUARIO"_s] = int(usuario);
    // For flags 0 and 2 these keys are absent from cupom; for the others they are present, null
    // when blank.
    if (porSerie(flag)) {
        v.cupom[u"NUM_CFE"_s] = textoOuNulo(l.trimmed(310, 6));
        v.cupom[u"CNPJ_CPF"_s] = textoOuNulo(l.trimmed(317, 14));
        v.cupom[u"CHV_CFE"_s] = textoOuNulo(l.trimmed(332, 44));
        v.cupom[u"DATA_CFE"_s] = textoOuNulo(l.trimmed(448, 10));
        v.cupom[u"HORA_CFE"_s] = textoOuNulo(l.trimmed(459, 8));
        v.cupom[u"VERSAO_XML_CFE"_s] = textoOuNulo(l.trimmed(468, 10));
    }
    // Versions that are blank or below this number get payments derived from the amounts read
    // above. From it on, the list starts empty and is filled by the "PAG" lines that follow.
    if (v.versao.isEmpty() || v.versaoNumero < 2511140)
        pagamentosDosValores(v);
    return v;
}

constexpr int kTamanhoSitTrib = 3;

// Gathers the tax columns of one item. The sale's version, read earlier from its "VDA" line,
// decides which positions are read, so the sale must be complete before its items. The set of keys
// is the same for all versions.
QVariantMap impostosDoItem(const PositionalLine &l, const VendaCapturada &v, double baseIcms)
{
    // Below this version the line is not read for PIS and COFINS bases of its own, and the ICMS
    // base serves for both.
    const bool basesProprias = !v.versao.isEmpty() && v.versaoNumero >= 2511151;
    const bool comFcp = v.versaoNumero >= 2513140;
    const double vrPis = l.decimal("valor PIS", 230, 10);
    const double vrCofins = l.decimal("valor COFINS", 255, 10);
    double bcPis = basesProprias ? l.decimal("base PIS", 309, 16) : baseIcms;
    double bcCofins = basesProprias ? l.decimal("base COFINS", 326, 16) : baseIcms;
    // A tax amount without a base borrows the ICMS base: PIS 1.65 with base 0 and an ICMS base of
    // 100.00 gives BC_PIS 100.00. When the tax is zero too, the base stays 0. COFINS follows the
    // same rule.
    if (bcPis == 0 && vrPis > 0)
        bcPis = baseIcms;
    if (bcCofins == 0 && vrCofins > 0)
        bcCofins = baseIcms;
    // Origin and situation become the three-character ICMS CST of the tax books: refused here,
    // on both engines, rather than at a later tax file.
    const QString sitTrib = l.trimmed(302, 1) + l.trimmed(190, 3);
    // Origin "0" with situation "00" gives "000" and passes; origin "0" with "102" gives "0102",
    // four characters, and the sale is refused.
    if (sitTrib.size() > kTamanhoSitTrib)
        throw Error(u"Linha %1, campo situação tributária ICMS: \"%2\" (origem + situação) passa "
                    "de %3 caracteres."_s.arg(l.lineNumber()).arg(sitTrib).arg(kTamanhoSitTrib));
    return {
        {u"CFOP"_s, l.trimmed(304, 4)},
        {u"SIT_TRIB"_s, sitTrib},
        {u"BC_ICMS"_s, baseIcms},
        {u"VR_ICMS"_s, l.decimal("valor ICMS", 194, 10)},
        {u"ALIQ_IPI"_s, l.decimal("aliquota IPI", 269, 10)},
        {u"CST_IPI"_s, l.trimmed(266, 2)},
        {u"VLR_PAUTA_IPI"_s, l.decimal("pauta IPI", 291, 10)},
        {u"ALIQ_PIS"_s, l.decimal("aliquota PIS", 219, 10)},
        {u"CST_PIS"_s, l.trimmed(216, 2)},
        {u"VR_PIS"_s, vrPis},
        {u"ALIQ_COFINS"_s, l.decimal("aliquota COFINS", 244, 10)},
        {u"CST_COFINS"_s, l.trimmed(241, 2)},
        {u"VR_COFINS"_s, vrCofins},
        {u"FATOR_QTD_TRIB"_s, l.decimal("fator quantidade", 280, 10)},
        {u"BC_PIS"_s, bcPis},
        {u"BC_COFINS"_s, bcCofins},
        {u"PERC_FCP"_s, comFcp ? l.decimal("aliquota FCP", 343, 10) : 0.0},
        {u"VR_FCP"_s, comFcp ? l.decimal("valor FCP", 354, 14) : 0.0},
        {u"ALIQ_ICMS_EFETIVO"_s, comFcp ? l.decimal("aliquota ICMS efetivo", 369, 10) : 0.0},
        {u"RED_BC_ICMS_EFETIVO"_s, comFcp ? l.decimal("reducao ICMS efetivo", 380, 10) : 0.0},
        {u"BC_ICMS_EFETIVO"_s, comFcp ? l.decimal("base ICMS efetivo", 391, 14) : 0.0},
        {u"VR_ICMS_EFETIVO"_s, comFcp ? l.decimal("valor ICMS efetivo", 406, 14) : 0.0},
    };
}

// The fields up to the ICMS reduction are read for all flags; what follows them depends on the
// flag and on whether the item is active.
ItemCapturado leItem(const PositionalLine &l, const VendaCapturada &v, int flag)
{
    ItemCapturado i;
    i.linha = l.lineNumber();
    i.item = int(l.integer("item", 16, 10));
    i.produto = int(l.integer("produto", 38, 10));
    i.quantidade = l.decimal("quantidade", 49, 16);
    i.unitario = l.decimal("preco unitario", 66, 16);
    i.ativo = l.text(99, 1) == u"1"_s;
    i.custo = l.decimal("custo", 101, 16);
    i.desconto = l.decimal("desconto", 118, 16);
    i.comissao = l.decimal("comissao", 135, 16);
    i.unidade = l.trimmed(152, 3);
    i.percIcms = l.decimal("aliquota ICMS", 156, 16);
    i.reducaoIcms = l.decimal("reducao ICMS", 173, 16);
    // With other flags baseIcms stays 0 and impostos stays empty.
    if (flag == 1 || flag == 2) {
        i.baseIcms = l.decimal("base ICMS", 205, 10);
        // An inactive item keeps its base but its tax fields are not read, so a bad tax situation
        // on it does not drop the sale.
        if (i.ativo) {
            i.impostos = impostosDoItem(l, v, i.baseIcms);
            // These two come from the item's general fields, so they join the map here and not in
            // impostosDoItem.
            i.impostos[u"ALIQ_ICMS"_s] = i.percIcms;
            i.impostos[u"RED_BASE_ICMS"_s] = i.reducaoIcms;
        }
    }
    return i;
}

// Card and network codes stay as text, which keeps leading zeros. Payments made by
// pagamentosDosValores have just SEQ, COD_FORMA and VALOR, so a consumer must cope with the other
// keys being absent.
QVariantMap lePagamento(const PositionalLine &l)
{
    return {
        {u"SEQ"_s, int(l.integer("sequencia", 16, 3))},
        {u"COD_FORMA"_s, int(l.integer("forma", 20, 3))},
        {u"VALOR"_s, l.decimal("valor", 24, 16)},
        {u"COD_CRED_TEF"_s, l.trimmed(41, 3)},
        {u"TIPO_OPERACAO_CARTAO"_s, int(l.integer("operacao cartao", 45, 3))},
        {u"PARCELAS"_s, int(l.integer("parcelas", 49, 3))},
        {u"COD_AUTORIZACAO_CARTAO"_s, l.trimmed(53, 30)},
        {u"NSU_CARTAO"_s, l.trimmed(84, 30)},
        {u"FORMA_PAGTO"_s, int(l.integer("forma de pagamento", 115, 3))},
        {u"BANDEIRA_TEF"_s, l.trimmed(119, 30)},
        {u"COD_BANDEIRA_CARTAO_NFCE"_s, l.trimmed(150, 2)},
        {u"REDE_ADQ"_s, l.trimmed(153, 100)},
    };
}

// Assigns the whole map, which discards what an earlier receipt left in it. leNfce2 and leNfce3
// merely add keys, so "NF1" has to come first.
void leNfce1(const PositionalLine &l, QVariantMap &n)
{
    n = {{u"NFCE"_s, l.integer("NFCe", 5, 9)},
         {u"SERIE"_s, int(l.integer("serie", 15, 3))},
         {u"CHAVE_ACESSO"_s, l.trimmed(19, 44)},
         {u"QRCODE"_s, l.trimmed(207, 500)},
         {u"CNF"_s, l.trimmed(708, 8)},
         {u"TIPO_AMBIENTE"_s, l.trimmed(717, 1)},
         {u"TIPO_EMISSAO"_s, l.trimmed(719, 1)},
         {u"VR_TOT_LEI_TRANSP"_s, l.decimal("total lei transparencia", 190, 16)}};
    const char *totais[] = {"VR_TOT_PRODUTOS", "VR_TOT_DESCONTO", "VR_TOT_NF", "VR_ICMS",
                            "BC_ICMS",         "VR_PIS",          "BC_PIS",    "VR_COFINS",
                            "BC_COFINS"};
    // The array follows the order of the line: fields of 13 places with one between them. They
    // start at 64, 78, 92 and so on to 176, and the ninth ends at 188, just before the
    // transparency total at 190.
    int pos = 64;
    for (const char *campo : totais) {
        n[QString::fromLatin1(campo)] = l.decimal(campo, pos, 13);
        pos += 14;
    }
}

void leNfce2(const PositionalLine &l, QVariantMap &n)
{
    n[u"DT_HR_EMISSAO"_s] = l.dateTime("emissao", 5);
    n[u"DT_HR_PROTOCOLO"_s] = l.dateTime("protocolo", 25);
    n[u"NUMERO_PROTOCOLO"_s] = l.trimmed(45, 15);
    n[u"COD_RETORNO"_s] = l.trimmed(61, 5);
    n[u"MOTIVO_RETORNO"_s] = l.trimmed(67, 255);
    if (!l.blank(355, 243)) {
        n[u"DT_HR_CONTINGENCIA"_s] = l.dateTime("contingencia", 323);
        n[u"JUST_CONTINGENCIA"_s] = l.trimmed(343, 255);
    }
}

// A blank cancellation user means there is nothing to add and is no error; leLinhaNativa attaches
// the receipt to the sale in either case.
void leNfce3(const PositionalLine &l, QVariantMap &n)
{
    const QString usuario = l.trimmed(5, 15);
    if (usuario.isEmpty())
        return;
    n[u"USU_CANCELAMENTO"_s] = usuario;
    n[u"NUM_PROTOCOLO_CANC"_s] = l.trimmed(21, 15);
    n[u"DT_HR_PROTOCOLO_CANC"_s] = l.dateTime("protocolo cancelamento", 37);
    n[u"JUST_CANC"_s] = l.trimmed(57, 255);
    n[u"COD_RETORNO_CANC"_s] = l.trimmed(313, 5);
    n[u"MOTIVO_RETORNO_CANC"_s] = l.trimmed(319, 255);
}

// The register is not read from this line; leLinhaNativa fills it in from the sale being read.
InutilizadaCapturada leInutilizada(const PositionalLine &l)
{
    InutilizadaCapturada i;
    i.linha = l.lineNumber();
    i.campos = {{u"NFCE"_s, l.integer("NFCe", 5, 9)},
                {u"SERIE"_s, int(l.integer("serie", 15, 3))},
                {u"JUSTIFICATIVA"_s, l.trimmed(19, 255)},
                {u"NUMERO_PROTOCOLO"_s, l.trimmed(275, 15)},
                {u"DT_HR_PROTOCOLO"_s, l.dateTime("protocolo", 291)},
                {u"COD_RETORNO"_s, l.trimmed(311, 5)},
                {u"MOTIVO_RETORNO"_s, l.trimmed(317, 255)}};
    return i;
}

// A failed line drops the sale it belongs to; the log names the line and the field.
void falhaNaVenda(MovimentoCapturado &m, VendaCapturada *venda, const QString &prefixo,
                  const QString &erro)
{
    m.log << prefixo + erro;
    if (venda && venda->falha.isEmpty())
        venda->falha = erro;
}

// "VDA" opens a sale and the other line types add to the last one. The pointer `atual` is taken
// before the append and not used after it, since growing the list may move its elements.
void leLinhaNativa(MovimentoCapturado &m, const PositionalLine &l, QVariantMap &nfce)
{
    const QByteArray tipo = l.bytes().left(3);
    VendaCapturada *atual = m.vendas.isEmpty() ? nullptr : &m.vendas.last();
    if (tipo == "VDA") {
        try {
            m.vendas.append(leVenda(l, m.flag));
        } catch (const Error &e) {
            // The failed sale is kept as a placeholder. Without it the item and payment lines that
            // follow would be added to the sale before it.
            VendaCapturada falha;
            falha.linha = l.lineNumber();
            falha.falha = e.message();
            m.vendas.append(falha);
            m.log << u"Erro na convesão dos dados do mestre "_s + l.trimmed(5, 10) +
                         u" do pedido "_s + e.message();
        }
        return;
    }
    // Lines ahead of the first sale, or belonging to a failed one, are passed over without a
    // further log entry.
    if (!atual || !atual->falha.isEmpty())
        return;
    try {
        if (tipo == "MOV")
            atual->itens.append(leItem(l, *atual, m.flag));
        else if (tipo == "PAG")
            atual->pagamentos.append(lePagamento(l));
        else if (tipo == "NF1")
            leNfce1(l, nfce);
        else if (tipo == "NF2")
            leNfce2(l, nfce);
        else if (tipo == "NF3") {
            // "NF3" closes the receipt: the map built over the three lines is copied into the sale
            // here, so a sale without this line has no nfce.
            leNfce3(l, nfce);
            atual->nfce = nfce;
        } else if (tipo == "INU") {
            InutilizadaCapturada i = leInutilizada(l);
            i.caixa = atual->caixa;
            i.serieCaixa = atual->serieCaixa;
            m.inutilizadas.append(i);
        }
    } catch (const Error &e) {
        falhaNaVenda(m, atual, u"Erro na conversão dos dados do item do pedido "_s, e.message());
    }
}

} // namespace

// The flag comes from the end of the file but governs how the first line is read, so it is settled
// before the loop. The nfce map lives outside the loop because a receipt spans several lines.
MovimentoCapturado LeMovimentoNativo(const QByteArray &bytes)
{
    const QList<QByteArray> linhas = records::movementFileLines(bytes);
    MovimentoCapturado m;
    m.flag = flagDoArquivo(linhas);
    QVariantMap nfce;
    for (int n = 0; n < linhas.size(); ++n)
        leLinhaNativa(m, PositionalLine(linhas[n], n + 1), nfce);
    return m;
}

// The two tables give the same values for different codes: Avance "1800" and Criare "03" are both
// 18. A Criare "12" is 97, not 12, so a code means nothing without its layout.
std::optional<double> PercIcmsCodigo(LayoutCaptura layout, const QString &codigo)
{
    static const QMap<QString, double> avance = {{u"0700"_s, 7}, {u"1200"_s, 12},
                                                 {u"1800"_s, 18}, {u"2500"_s, 25},
                                                 {u"N"_s, 97},    {u"I"_s, 98},
                                                 {u"F"_s, 99}};
    static const QMap<QString, double> criare = {{u"01"_s, 7},  {u"02"_s, 12}, {u"03"_s, 18},
                                                 {u"04"_s, 25}, {u"12"_s, 97}, {u"11"_s, 98},
                                                 {u"00"_s, 98}, {u"10"_s, 99}};
    const QMap<QString, double> &tabela = layout == LayoutCaptura::Avance ? avance : criare;
    // Trimming lets the one-letter Avance codes match although they are read from a field of four
    // places.
    const auto it = tabela.constFind(codigo.trimmed());
    if (it == tabela.cend())
        return std::nullopt;
    return *it;
}

namespace {

// Turns an unknown code into an Error, so the sale is dropped rather than written with an assumed
// rate.
double percIcms(LayoutCaptura layout, const PositionalLine &l, int pos, int tamanho)
{
    const std::optional<double> p = PercIcmsCodigo(layout, l.text(pos, tamanho));
    if (!p)
        throw Error(u"Linha %1, campo aliquota: código \"%2\" não cadastrado."_s.arg(
            l.lineNumber()).arg(l.trimmed(pos, tamanho)));
    return *p;
}

// The two numbers given to implied() are integer places and decimal places: 6 + 3 from 121 end
// right before the price at 130.
ItemCapturado leItemAvance(const PositionalLine &l, int posicao)
{
    ItemCapturado i;
    i.linha = l.lineNumber();
    i.item = posicao;
    i.produto = int(l.integer("produto", 59, 8));
    i.unidade = u"UN"_s;
    i.quantidade = l.implied("quantidade", 121, 6, 3);
    i.unitario = l.implied("preco unitario", 130, 9, 2);
    i.custo = l.implied("custo", 166, 9, 2);
    i.percIcms = percIcms(LayoutCaptura::Avance, l, 148, 4);
    const QString status = l.text(177, 1);
    // The empty test comes first because at(0) needs a character. A digit is required, and "0"
    // alone means active.
    if (status.isEmpty() || !status.at(0).isDigit())
        throw Error(u"Linha %1, campo situacao: valor inválido \"%2\"."_s.arg(i.linha).arg(status));
    i.ativo = status == u"0"_s;
    // 2 units at 3.35 give 6.70. An inactive item gets 0, which differs from the default -1 that
    // leaves the total to be computed at write time.
    i.total = i.ativo ? ArredondaValor(i.quantidade * i.unitario, 2) : 0.0;
    return i;
}

// One line of an Avance coupon; a new coupon number starts the next coupon.
void leLinhaAvance(MovimentoCapturado &m, const PositionalLine &l, QString &cupomAnterior)
{
    // Coupons are told apart by comparing the text with the previous line's, before conversion, so
    // the lines of an unreadable number still fall together under one failed sale.
    const QString cupom = l.trimmed(35, 6);
    // The empty-list test matters for a first line with a blank number: it would equal the initial
    // cupomAnterior, and last() would then have no sale to return.
    if (m.vendas.isEmpty() || cupom != cupomAnterior) {
        VendaCapturada v;
        v.linha = l.lineNumber();
        m.vendas.append(v);
    }
    cupomAnterior = cupom;
    VendaCapturada &v = m.vendas.last();
    if (!v.falha.isEmpty())
        return;
    try {
        // The coupon's data is repeated on its lines, so number, serial, date and discount end
        // with the values of the last line read.
        v.numero = l.integer("cupom", 35, 6);
        v.serieCaixa = l.trimmed(10, 25);
        v.data = QDateTime(l.dateDigits("data", 47, 6), l.timeDigits("hora", 53));
        v.itens.append(leItemAvance(l, int(v.itens.size()) + 1));
        const int vendedor = int(l.integer("vendedor", 178, 4));
        // A zero seller does not erase one named by an earlier line of the coupon.
        if (vendedor != 0)
            v.vendedor = vendedor;
        // One line with status 2 or 3 cancels the whole coupon; no later line sets it back to
        // finalised.
        if (l.text(177, 1) == u"2"_s || l.text(177, 1) == u"3"_s)
            v.situacao = u'C';
        v.desconto = l.implied("desconto total", 192, 5, 2);
    } catch (const Error &e) {
        falhaNaVenda(m, &v, u"Erro na conversão dos dados do item do pedido "_s, e.message());
    }
}

} // namespace

MovimentoCapturado LeMovimentoAvance(const QByteArray &bytes)
{
    const QList<QByteArray> linhas = records::movementFileLines(bytes);
    MovimentoCapturado m;
    QString cupomAnterior;
    for (int n = 0; n < linhas.size(); ++n) {
        // Skipped lines still count in n + 1, so line numbers in the log do not shift.
        if (!linhas[n].startsWith("VEN") || linhas[n].startsWith("VEN999999"))
            continue;
        leLinhaAvance(m, PositionalLine(linhas[n], n + 1), cupomAnterior);
    }
    // Coupons by number, as the register's own reading does.
    std::stable_sort(m.vendas.begin(), m.vendas.end(),
                     [](const VendaCapturada &a, const VendaCapturada &b) {
                         // Equal numbers keep their file order because the sort is stable. A
                         // coupon whose number did not convert still has 0 and goes ahead of the
                         // positive ones.
                         return a.numero < b.numero;
                     });
    return m;
}

// "MOV.012" gives 12. With a second dot, as in "MOV.012.TXT", the text "012.TXT" is no number and
// the result is 0.
int CaixaArquivoCriare(const QString &caminho)
{
    const QString nome = QFileInfo(caminho).fileName();
    const qsizetype ponto = nome.indexOf(u'.');
    if (ponto < 0)
        return 0;
    bool ok = false;
    const int caixa = nome.mid(ponto + 1).trimmed().toInt(&ok);
    return ok ? caixa : 0;
}

namespace {

ItemCapturado leItemCriare(const PositionalLine &l, int posicao)
{
    ItemCapturado i;
    i.linha = l.lineNumber();
    i.item = posicao;
    i.produto = int(l.integer("produto", 22, 6));
    i.unidade = l.trimmed(102, 2);
    i.quantidade = l.implied("quantidade", 104, 7, 3);
    i.unitario = l.implied("preco unitario", 114, 8, 2);
    const double descontoItem = l.implied("desconto", 134, 8, 2);
    // The file gives the discount of the whole line, while the field is per unit: 10.00 over 4
    // units gives 2.50, over 3 units 3.33. A zero quantity gives 0 and avoids the division.
    i.desconto = i.quantidade > 0 ? ArredondaValor(descontoItem / i.quantidade, 2) : 0.0;
    // The cost lies in two pieces, whole units from 154 and cents from 161, with place 160 between
    // them left unread.
    i.custo = l.implied("custo", 154, 6, 0) + l.implied("custo centavos", 161, 0, 2);
    i.percIcms = percIcms(LayoutCaptura::Criare, l, 175, 2);
    i.ativo = l.text(189, 1) != u"C"_s;
    return i;
}

void leLinhaCriare(MovimentoCapturado &m, const PositionalLine &l, int caixa)
{
    // A sale stays open from its first "02" line to its "06" line, and `pendente` is null when
    // none is open.
    const QByteArray tipo = l.bytes().left(2);
    VendaCapturada *pendente =
        m.vendas.isEmpty() || m.vendas.last().terminada ? nullptr : &m.vendas.last();
    if (tipo == "06") {
        // The situation is known just at this line. A sale that never reaches it keeps terminada
        // false, which lets the writer tell it apart.
        if (pendente) {
            pendente->situacao = l.text(57, 1) == u"C"_s ? u'C' : u'F';
            pendente->terminada = true;
        }
        return;
    }
    if (tipo != "02")
        return;
    const QString numero = l.trimmed(3, 6);
    bool numerico = false;
    const qint64 n = numero.toLongLong(&numerico);
    // A new sale starts when none is open, when the number changes, or when the number is not
    // numeric. The same number after a "06" line is therefore another sale.
    if (!pendente || !numerico || pendente->numero != n) {
        VendaCapturada v;
        v.linha = l.lineNumber();
        v.caixa = caixa;
        v.terminada = false;
        m.vendas.append(v);
        // The pointer is taken again after the append, as the list may have moved its elements.
        // The fields are converted afterwards, so that a failure marks the sale already in the
        // list.
        pendente = &m.vendas.last();
        try {
            pendente->numero = l.integer("numero da venda", 3, 6);
            // The time is fixed at midnight; only a date is read from the line.
            pendente->data = QDateTime(l.dateDigits("data", 167, 8), QTime(0, 0));
        } catch (const Error &e) {
            falhaNaVenda(m, pendente, u"Erro na convesão dos dados do mestre "_s + numero +
                                          u" do pedido "_s,
                         e.message());
            return;
        }
    }
    if (!pendente->falha.isEmpty())
        return;
    try {
        pendente->itens.append(leItemCriare(l, int(pendente->itens.size()) + 1));
    } catch (const Error &e) {
        falhaNaVenda(m, pendente, u"Erro na conversão dos dados do item do pedido "_s, e.message());
    }
}

} // namespace

// The register is not in the lines; the caller supplies it, and CaixaArquivoCriare derives it from
// the file's name.
MovimentoCapturado LeMovimentoCriare(const QByteArray &bytes, int caixa)
{
    const QList<QByteArray> linhas = records::movementFileLines(bytes);
    MovimentoCapturado m;
    for (int n = 0; n < linhas.size(); ++n)
        leLinhaCriare(m, PositionalLine(linhas[n], n + 1), caixa);
    return m;
}

} // namespace tarvo::retail

#include "receipt/entrada/validacao_entrada.h"

#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "stock/product_helpers.h"

#include <QSqlQuery>

namespace tarvo::receipt {

namespace {

using Acao = RecusaEntrada::Acao;

RecusaEntrada recusa(const QString &mensagem, const char *foco, const char *tipo = "I",
                     Acao acao = Acao::Nenhuma)
{
    RecusaEntrada r;
    r.mensagem = mensagem;
    r.tipo = QString::fromLatin1(tipo);
    r.foco = QString::fromLatin1(foco);
    r.acao = acao;
    return r;
}

// An empty date is the earliest of all.
bool posterior(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid())
        return false;
    if (!b.isValid())
        return true;
    return a > b;
}

bool textoVazio(const QString &s)
{
    return s.trimmed().isEmpty();
}

bool variantVazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

std::optional<RecusaEntrada> regrasDeInsercao(const CabecalhoValidacao &c)
{
    const QString fora = c.foraEstado.trimmed();
    const QString parceiro = c.ufParceiro.trimmed(), filial = c.ufFilial.trimmed();
    // An empty partner state takes part in the comparison as it stands.
    if ((fora == QLatin1String("N") && parceiro != filial) ||
        (fora == QLatin1String("S") && parceiro == filial))
        return recusa(QStringLiteral("CFOP do lançamento não é válido para a UF do "
                                     "Cliente/Fornecedor!"),
                      "CFOP", "E");
    if (c.codFilDest != 0 && c.codFilDest == c.codDiv)
        return recusa(QStringLiteral("As filiais de origem e destino não podem ser iguais!"),
                      "COD_FIL_DEST");
    return std::nullopt;
}

std::optional<RecusaEntrada> regrasFinais(const CabecalhoValidacao &c,
                                          const std::optional<QString> &chave)
{
    if (c.tipo.trimmed() == QLatin1String("1") && chave)
        return recusa(*chave, "CHAVE_FISCAL_ELETRONICA");
    if (c.nfComplementar && c.lancComplemento == 0)
        return recusa(QStringLiteral("Informe a nota fiscal que deseja complementar!"),
                      "LANC_COMPLEMENTO");
    if (c.nfComplementar && c.vrIcms == 0 && c.stVrIcms == 0)
        return recusa(QStringLiteral("Informe o valor do ICMS!"), "", "I", Acao::AbreTotais);
    const QString ref = c.chaveFiscalRef.trimmed();
    if (!ref.isEmpty() && ref.size() != 44)
        return recusa(QStringLiteral("Chave fiscal referenciada deve possuir 44 caracteres!"),
                      "CHAVE_FISCAL_ELETRONICA_REF");
    if (!ref.isEmpty() && ref == c.chaveFiscal.trimmed())
        return recusa(QStringLiteral("Chave fiscal referenciada não pode ser igual a chave "
                                     "fiscal do lançamento!"),
                      "CHAVE_FISCAL_ELETRONICA_REF");
    return std::nullopt;
}

} // namespace

std::optional<RecusaEntrada> VerificaDocumentoDuplicado(db::Database &db,
                                                        const CabecalhoValidacao &c)
{
    if (!c.inserindo || c.focoNoCFOP)
        return std::nullopt;
    bool numero = false;
    const qlonglong doc = c.doc.trimmed().toLongLong(&numero);
    if (!numero)
        return std::nullopt;
    // Of the current company: another company's document with the same numbers is its own.
    // The first entry by an expression of its key, so that the supplier's or the document's
    // index finds the rows instead of the key's walking every entry of the company in order.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT LANC FROM CE_MOVIM WHERE COD_EMP = ? AND COD_FORN = ? AND DOC = ?"
                       " AND COALESCE(SERIE, '') = ? AND COALESCE(ESPECIE, '') = ?"
                       " AND COALESCE(FLAG, '') = ? ORDER BY LANC + 0 LIMIT 1"),
        {c.empresa, c.codForn, doc, c.serie.trimmed(), c.especie.trimmed(), c.flag.trimmed()});
    if (!q.next())
        return std::nullopt;
    return recusa(QStringLiteral("Documento já cadastrado !\rNum Lanç. ") +
                      q.value(0).toString(),
                  "DOC");
}

std::optional<RecusaEntrada> ValidaCabecalho(db::Database &db, const CabecalhoValidacao &c,
                                             bool dataConfirmada,
                                             const std::optional<QString> &chave)
{
    if (textoVazio(c.cfop))
        return recusa(QStringLiteral("Informe o CFOP"), "CFOP");
    if (textoVazio(c.doc) || c.doc.trimmed() == QLatin1String("0"))
        return recusa(QStringLiteral("Informe o Número do Documento !"), "DOC");
    if (auto d = VerificaDocumentoDuplicado(db, c))
        return d;
    if (textoVazio(c.vrProdutos))
        return recusa(QStringLiteral("Informe o valor dos Produtos"), "VR_PRODUTOS");
    if (c.itens == 0 && !c.nfComplementar)
        return recusa(QStringLiteral("Só é possível salvar um lançamento sem produtos caso a "
                                     "nota for de complemento. Informe o lançamento que deseja "
                                     "complementar!"),
                      "NF_COMPLEMENTAR");
    if (posterior(c.dtEmissao, c.data))
        return recusa(QStringLiteral("Data de Entrada (Lançamento) inferior a data de emissão "
                                     "da NF !"),
                      "DATA");
    if (posterior(c.dtEmissao, c.dtSaida))
        return recusa(QStringLiteral("Data de Saída da NF inferior a data de emissão !"),
                      "DT_SAIDA");
    if (!dataConfirmada && c.data.date() != c.dataServidor) {
        RecusaEntrada r = recusa(QStringLiteral("Data de Entrada (Lançamento) diferente da Data "
                                                "Atual. Deseja continuar ?"),
                                 "DATA");
        r.pergunta = true;
        return r;
    }
    if (c.inserindo)
        if (auto r = regrasDeInsercao(c))
            return r;
    return regrasFinais(c, chave);
}

std::optional<RecusaEntrada> ValidaItem(const ItemValidacao &i, bool stConfirmado)
{
    if (textoVazio(i.produto))
        return recusa(QStringLiteral("Informe o Produto"), "PRODUTO");
    if (textoVazio(i.qtd))
        return recusa(QStringLiteral("Informe a Quantidade do Produto"), "QTD");
    if (textoVazio(i.vrUnit))
        return recusa(QStringLiteral("Informe o Valor Unitário do Produto"), "VRUNIT");
    if (i.filialEstoque == 0)
        return recusa(QStringLiteral("Informe a Filial do estoque físico"), "COD_FIL_ESTOQUE");
    if (!stConfirmado && i.stPercMva != 0 && i.icms != 0) {
        RecusaEntrada r = recusa(
            QStringLiteral("O item possui informações de substituição tributária (MVA/IVA-ST) e "
                           "aliquota de ICMS da operação própria !\rO crédito de ICMS não deve "
                           "existir para Substituição Tributária conforme legislação existente "
                           "!\rDeseja continuar mesmo assim ?"),
            "");
        r.pergunta = true;
        r.padraoSim = true;
        return r;
    }
    if (i.notaFiscal && i.escrituraFiscal) {
        const struct {
            const QVariant &valor;
            const char *mensagem;
        } fiscais[] = {{i.aliqPis, "Informe a alíquota do PIS"},
                       {i.cstPis, "Informe a CST do PIS"},
                       {i.aliqCofins, "Informe a alíquota do COFINS"},
                       {i.cstCofins, "Informe a CST do COFINS"}};
        for (const auto &f : fiscais)
            if (variantVazio(f.valor))
                return recusa(QString::fromUtf8(f.mensagem), "", "I", Acao::AbreDetalheFiscal);
    }
    if (!i.camposOriginais)
        return std::nullopt;
    const bool qtd = i.qtdOrig != 0, unit = i.vrUnitOrig != 0;
    const bool unid = !textoVazio(i.unidOrig);
    const bool iniciado = i.vrUnitOrig > 0 || i.qtdOrig > 0 || unid;
    if (iniciado && !(qtd && unit && unid))
        return recusa(QStringLiteral("No detalhamento fiscal do item, devem sem preenchidos todos "
                                     "os campos do grupo de Campos Originais da Nota, ou nenhum "
                                     "deles!"),
                      "", "E");
    if (qtd && unit && unid) {
        // Compared in cents: both sides are amounts of two decimals.
        const qint64 original = EmCentavos(ArredondaValor(i.qtdOrig * i.vrUnitOrig, 2));
        const qint64 item = EmCentavos(ArredondaValor(i.qtdNum * i.vrUnitNum, 2)) -
                            EmCentavos(ArredondaValor(i.vrDesconto, 2));
        if (original != item)
            return recusa(QStringLiteral("Valor Total inconsistente com campos originais da "
                                         "nota(Valor Unit. e Quantidade)!"),
                          "", "E");
    }
    if (i.unidOrig.trimmed() == i.unidProduto.trimmed())
        return recusa(QStringLiteral("Informada unidade original da nota igual a de estoque!"),
                      "", "E");
    return std::nullopt;
}

std::optional<RecusaEntrada> ValidaCSTItem(db::Database &db, ItemFiscalDetalhe &i)
{
    const auto falha = [](const char *mensagem) {
        return recusa(QString::fromUtf8(mensagem), "", "I", Acao::AbreDetalheFiscal);
    };
    const QString ipi = QStringLiteral("IPI"), pisCofins = QStringLiteral("PIS/COFINS");
    CalculaIPIDetalhe(i);
    const QString cstIpi = i.cstIpi.trimmed();
    if (cstIpi.isEmpty() || cstIpi == QLatin1String("XX"))
        return falha("Informe uma CST de IPI válida para o produto!");
    if (cstIpi.toInt() > 49) {
        i.cstIpi = stock::RetornaCSTPara(db, ipi, cstIpi);
        i.cstIpiDeclarante = i.cstIpi;
    }
    if (i.bcIpi > 0) {
        if (!stock::ValidaImpostoCSTPara(db, ipi, i.cstIpi, i.percIpi))
            return falha("Situação Tributária do IPI não condiz com a alíquota, reveja o "
                         "lançamento do item antes de continuar!");
    } else if (!stock::ValidaImpostoCSTPara(db, ipi, i.cstIpi, i.vlrPautaIpi)) {
        return falha("Situação Tributária do IPI não condiz com a pauta, reveja o lançamento "
                     "do item antes de continuar!");
    }
    CalculaPISDetalhe(i);
    if (i.cstPis.trimmed().isEmpty() || i.cstPis.trimmed() == QLatin1String("00"))
        return falha("Informe uma CST de PIS válida para o produto!");
    i.cstPis = stock::RetornaCSTPara(db, pisCofins, i.cstPis.trimmed());
    if (!stock::ValidaImpostoCSTPara(db, pisCofins, i.cstPis, i.aliqPis))
        return falha("Situação Tributária do PIS não condiz com a alíquota, reveja o "
                     "lançamento do item antes de continuar!");
    // This check's own COFINS rule: an empty base is the item's total alone.
    if (i.aliqCofins > 0) {
        if (i.bcCofins == 0)
            i.bcCofins = i.vrTotal;
        CalculaBaseCOFINSDetalhe(i);
    } else {
        i.bcCofins = i.aliqCofins = i.vrCofins = 0;
    }
    if (i.cstCofins.trimmed().isEmpty() || i.cstCofins.trimmed() == QLatin1String("00"))
        return falha("Informe uma CST de COFINS válida para o produto!");
    i.cstCofins = stock::RetornaCSTPara(db, pisCofins, i.cstCofins.trimmed());
    if (!stock::ValidaImpostoCSTPara(db, pisCofins, i.cstCofins, i.aliqCofins))
        return falha("Situação Tributária do COFINS não condiz com a alíquota, reveja o "
                     "lançamento do item antes de continuar!");
    if (i.cstPis != i.cstCofins)
        return falha("CST do PIS e COFINS devem ser iguais!");
    if (i.cst.trimmed().size() < 2)
        return falha("Informe uma CST para o ICMS!");
    return std::nullopt;
}

std::optional<RecusaEntrada> SaidaTotalItem(ValoresItem &v, const QString &texto,
                                            const QString &focoDestino)
{
    if (focoDestino == QLatin1String("PRODUTO") || focoDestino == QLatin1String("VRUNIT"))
        return std::nullopt;
    const QString t = texto.trimmed();
    const std::optional<double> lido = ValorDigitado(t);
    if (!t.isEmpty() && !lido)
        return recusa(QStringLiteral("Valor Total Inválido"), "VR_TOTAL");
    const double total = lido.value_or(0);
    if (!v.vrUnitVazio && !(total > 0))
        return std::nullopt;
    if (total == 0) {
        if (focoDestino == QLatin1String("VR_DESCONTO"))
            return std::nullopt;
        return recusa(QStringLiteral("Valor Total ou Valor Unitário deve ser preenchido !"),
                      "VR_TOTAL");
    }
    // A quantity of 0 would divide the total by zero.
    if (v.qtd == 0)
        return recusa(QStringLiteral("Quantidade deve ter um valor!"), "QTD");
    v.vrTotal = total;
    if (!(v.vrDesconto > 0))
        v.vrDesconto = 0;
    v.vrUnit = ArredondaValor((v.vrTotal + v.vrDesconto) / v.qtd, 5);
    v.vrUnitVazio = false;
    return std::nullopt;
}

std::optional<RecusaEntrada> SaidaDescontoItem(ValoresItem &v, const QString &focoDestino)
{
    if (focoDestino == QLatin1String("PRODUTO"))
        return std::nullopt;
    if (v.vrDesconto >= 0) {
        v.vrTotal = ArredondaValor(v.qtd * v.vrUnit, 2) - v.vrDesconto;
        return std::nullopt;
    }
    if (focoDestino == QLatin1String("VR_TOTAL") || focoDestino == QLatin1String("QTD") ||
        focoDestino == QLatin1String("VRUNIT"))
        return std::nullopt;
    return recusa(QStringLiteral("Valor de desconto inválido!"), "VR_DESCONTO");
}

QString VinculoTituloMovimento(int lanc)
{
    return QStringLiteral("MOVIM ENTRADA LANC %1").arg(lanc);
}

} // namespace tarvo::receipt

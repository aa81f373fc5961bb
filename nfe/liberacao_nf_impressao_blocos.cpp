// The item, CFOP, instalment, fixed-text, fiscal-text and ICMS summary blocks of the invoice form.

#include "nfe/liberacao_nf_impressao.h"

#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_impressao_campos.h"

#include <cmath>
#include <map>

namespace tarvo::nfe {

namespace {

// A reading the print can do without: under a savepoint, so that a failure leaves the
// invoice's transaction usable; the failure joins `avisos` with `modelo` (message, class), for
// the run to show once the invoice's transaction is over, and the print goes on with what was
// read.
template <class Leitura>
void leComAvisoNF(db::Database &db, QStringList &avisos, const QString &modelo, Leitura &&leitura)
{
    try {
        db::emSavepoint(db, leitura);
    } catch (const std::exception &e) {
        const QString classe = dynamic_cast<const db::DbError *>(&e) ? QStringLiteral("DbError")
                                                                     : QStringLiteral("Error");
        avisos << modelo.arg(errorMessage(e), classe);
    }
}

int divisaoImpressaoNF(const NotaEmLiberacao &nota)
{
    const QVariant div = nota.lancamento.value(QStringLiteral("COD_DIV"));
    return div.isNull() ? nota.filial : div.toInt();
}

// The invoice's items that have their product (CODBARRAS = PRODUTO), filtered and ordered by
// constant texts of the caller.
QSqlQuery itensComProdutoNF(const NotaEmLiberacao &nota, const char *colunas, const char *filtro,
                            const char *ordem)
{
    return nota.db->exec(
        QStringLiteral("SELECT %1 FROM NF_LANC_ITEM I JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP"
                       " AND P.CODBARRAS = I.PRODUTO WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND"
                       " I.COD_LANC = ? AND %2 ORDER BY %3")
            .arg(QLatin1String(colunas), QLatin1String(filtro), QLatin1String(ordem)),
        {nota.empresa, divisaoImpressaoNF(nota), nota.codLanc});
}

struct ProdutoImpressaoNF {
    QString codProd;
    QString codBarras; // PROCODBAR
    QString descricao;
    QString unidade;
    double fator = 0;
    QVariant fatorUn;
    double pesoLiq = 0;
    QString sitTribut;
};

ProdutoImpressaoNF leProdutoImpressaoNF(db::Database &db, int empresa, const QString &produto)
{
    static const QString colunas = QStringLiteral(
        "SELECT COD_PROD, PROCODBAR, DESCRICAO, UNID, FATOR, FATORUN, PESO_LIQ, SITTRIBUT "
        "FROM CE_PRODUTOS WHERE COD_EMP = ? AND ");
    QSqlQuery q = db.exec(colunas + QStringLiteral("CODBARRAS = ?"), {empresa, produto});
    bool achou = q.next();
    if (!achou) {
        bool numero = false;
        const qlonglong codigo = produto.trimmed().toLongLong(&numero);
        if (numero) {
            q = db.exec(colunas + QStringLiteral("COD_PROD = ?"), {empresa, codigo});
            achou = q.next();
        }
    }
    ProdutoImpressaoNF p;
    if (!achou)
        return p;
    p.codProd = q.value(0).toString();
    p.codBarras = q.value(1).toString().trimmed();
    p.descricao = q.value(2).toString();
    p.unidade = q.value(3).toString();
    p.fator = q.value(4).toDouble();
    p.fatorUn = q.value(5);
    p.pesoLiq = q.value(6).toDouble();
    p.sitTribut = q.value(7).toString();
    return p;
}

QString situacaoImpressaoNF(const QString &item, const QString &produto)
{
    const QString escolhida = !item.trimmed().isEmpty() ? item.trimmed() : produto.trimmed();
    if (escolhida.isEmpty())
        return QStringLiteral("000");
    return formatFloat(QStringLiteral("000"), escolhida.toDouble());
}

} // namespace

// --- SP_ERP_CONSCFOPNF

db::RowSet SP_ERP_CONSCFOPNF(db::Database &db, int PCOD_LANC)
{
    const QVariant lanc = PCOD_LANC;
    db::RowSet out;
    out.columns = QStringList{QStringLiteral("COD_FISCAL"), QStringLiteral("DESCRICAO")};
    QSqlQuery cab = db.exec(
        QStringLiteral("SELECT COD_EMP, COD_DIV, TRIM(CFOP) FROM NF_LANC WHERE COD_LANC = ?"),
        {lanc});
    if (!cab.next())
        return out;
    const QVariant empresa = cab.value(0);
    const QString cfopCabecalho = cab.value(2).toString();
    // An item with its own CFOP is invoiced under it; the others under the header's.
    std::map<QString, QString> cfops;
    QSqlQuery itens = db.exec(
        QStringLiteral("SELECT DISTINCT TRIM(CFOP_NFS) FROM NF_LANC_ITEM WHERE COD_EMP = ?"
                       " AND COD_DIV = ? AND COD_LANC = ?"),
        {empresa, cab.value(1), lanc});
    bool algumItem = false;
    while (itens.next()) {
        algumItem = true;
        const QString proprio = itens.value(0).toString();
        cfops[proprio.isEmpty() ? cfopCabecalho : proprio];
    }
    if (!algumItem)
        cfops[cfopCabecalho];
    for (auto &[codigo, descricao] : cfops) {
        if (codigo.isEmpty())
            continue;
        descricao = db.scalar(QStringLiteral("SELECT DESCRICAO FROM TCFO WHERE COD_EMP = ?"
                                             " AND TRIM(COD_FISCAL) = ?"),
                              {empresa, codigo})
                        .toString()
                        .trimmed();
        out.rows << QVariantList{codigo, descricao};
    }
    return out;
}

CFOPsNF RetornaCFOPsNF(db::Database &db, int codLanc)
{
    const db::RowSet rows = SP_ERP_CONSCFOPNF(db, codLanc);
    CFOPsNF out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString codigo = rows.value(i, QStringLiteral("COD_FISCAL")).toString();
        const QString descricao = rows.value(i, QStringLiteral("DESCRICAO")).toString();
        if (out.codigos.isEmpty()) {
            out.codigos = codigo;
            out.descricoes = descricao;
        } else {
            out.codigos += u'/' + codigo;
            out.descricoes += u'/' + descricao;
        }
    }
    return out;
}

// --- Items

void ImprimeItensNF(const NotaEmLiberacao &nota, int &linha, int deslocamento,
                    invoicing::TPrin &prin, QStringList &avisos)
{
    db::Database &db = *nota.db;
    linha = inteiroConfigNF(nota, "L_ITENS") + deslocamento;
    prin.Escreve(linha - 1, 0, prin.IMPNormal);
    prin.Escreve(linha - 1, 0, prin.IMP17cpp);

    const QString impCodProd = textoConfigNF(nota, "IMPCODPROD");
    const int cProduto = inteiroConfigNF(nota, "C_PRODUTO");
    const int cDescricao = inteiroConfigNF(nota, "C_DESCRICAO");
    const int cFatorConv = inteiroConfigNF(nota, "C_FATORCONV");
    const int cPeso = inteiroConfigNF(nota, "C_PESOPORPRODUTO");
    const int cSt = inteiroConfigNF(nota, "C_ST");
    const int cUn = inteiroConfigNF(nota, "C_UN");
    const int cQtd = inteiroConfigNF(nota, "C_QTD");
    const int cVru = inteiroConfigNF(nota, "C_VRU");
    const int cVrt = inteiroConfigNF(nota, "C_VRT");
    const int cIcms = inteiroConfigNF(nota, "C_ICMS");
    const int cPercIpi = inteiroConfigNF(nota, "C_PER_IPI_PROD");
    const int cVrIpi = inteiroConfigNF(nota, "C_VR_IPI_PROD");
    const bool microEmpresa = textoConfigNF(nota, "MICRO_EMP") == u"S";
    const bool tratamentoIcms = textoTratamentoNF(nota, "ICMS") == u"S";

    QSqlQuery consulta = db.exec(
        QStringLiteral("SELECT PRODUTO, QTD, VR_UNIT, VR_TOTAL, ICMS, SIT_TRIB, PERC_IPI, VR_IPI "
                       "FROM NF_LANC_ITEM WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? "
                       "ORDER BY ITEM"),
        {nota.empresa, divisaoImpressaoNF(nota), nota.codLanc});
    // Read whole first: the product lookups run between the rows.
    const db::RowSet itens = db::RowSet::fromQuery(consulta);
    for (const QVariantList &item : itens.rows) {
        const QString produtoItem = item[0].toString().trimmed();
        const double qtd = item[1].toDouble();
        ProdutoImpressaoNF produto;
        leComAvisoNF(db, avisos,
                     QStringLiteral("Erro ao selecionar produto : \rMsg: %1\rClasse: %2"),
                     [&] { produto = leProdutoImpressaoNF(db, nota.empresa, produtoItem); });

        QString codigo = produto.codProd;
        if (impCodProd == u"COD.BARRAS")
            codigo = produto.codBarras;
        else if (impCodProd == u"BARRAS+INT" && !produto.codBarras.isEmpty())
            codigo = produto.codBarras;
        prin.Escreve(linha, cProduto, FormatoTexto(codigo, -10));
        prin.Escreve(linha, cDescricao, FormatoTexto(produto.descricao.left(60), -35));
        if (cFatorConv > 0 && produto.fator > 0 && !produto.fatorUn.isNull() &&
            produto.fator <= qtd) {
            // The quotient of two decimals falls just below a whole number in binary.
            const qint64 volumes = static_cast<qint64>(std::floor(qtd / produto.fator + 1e-9));
            if (volumes > 0)
                prin.Escreve(linha, cFatorConv,
                             FormatoTexto(QString::number(volumes).left(10) + u',' +
                                              produto.fatorUn.toString(),
                                          -35));
        }
        if (cPeso != 0)
            prin.Escreve(linha, cPeso, FormatoFixo(qtd * produto.pesoLiq, 8, 3));
        prin.Escreve(linha, cSt,
                     tratamentoIcms ? situacaoImpressaoNF(item[5].toString(), produto.sitTribut)
                                    : QString());
        prin.Escreve(linha, cUn, produto.unidade);
        prin.Escreve(linha, cQtd, FormatoFixo(qtd, 8, 3));
        prin.Escreve(linha, cVru, FormatoFixo(item[2].toDouble(), 10, 2));
        prin.Escreve(linha, cVrt, FormatoFixo(item[3].toDouble(), 10, 2));
        if (!microEmpresa)
            prin.Escreve(linha, cIcms, formatFloat(QStringLiteral("#0"), item[4].toDouble()));
        if (cPercIpi != 0 && !item[6].isNull())
            prin.Escreve(linha, cPercIpi, formatFloat(QStringLiteral("#0"), item[6].toDouble()));
        if (cVrIpi != 0 && !item[7].isNull())
            prin.Escreve(linha, cVrIpi, FormatoFixo(item[7].toDouble(), 10, 2));
        ++linha;
    }

    const int linhaObs = inteiroConfigNF(nota, "L_OBS_CORPONF");
    if (linhaObs != 0) {
        linha = linhaObs + deslocamento;
        prin.Escreve(linha, inteiroConfigNF(nota, "C_OBS_CORPONF"),
                     nota.lancamento.value(QStringLiteral("OBS_CORPONF")).toString());
        ++linha;
    }
}

// --- Instalments

namespace {

struct ParcelaImpressaoNF {
    QString numero;
    QString valor;
    QString vencimento;
};

ParcelaImpressaoNF parcelaImpressaoNF(const NotaEmLiberacao &nota, int n)
{
    ParcelaImpressaoNF p;
    p.numero = QString::number(nota.numero);
    p.valor = valorImpressaoNF(nota.parcelas.value(n - 1, QStringLiteral("VALOR")));
    p.vencimento = dataImpressaoNF(nota.parcelas.value(n - 1, QStringLiteral("DT_VENCTO")));
    return p;
}

} // namespace

void ImprimeTituloNF(const NotaEmLiberacao &nota, int n, int linha, invoicing::TPrin &prin)
{
    const ParcelaImpressaoNF p = parcelaImpressaoNF(nota, n);
    const bool rotulos = textoConfigNF(nota, "TXT_FATURA") == u"S";
    const auto peca = [&](int coluna, const char *rotulo, const QString &texto) {
        if (coluna != 0)
            prin.Escreve(linha, coluna,
                         (rotulos ? QString::fromLatin1(rotulo) : QString()) + texto);
    };
    if (n == 1) {
        const int cNumero = inteiroConfigNF(nota, "C_FATURA");
        const int cValor = inteiroConfigNF(nota, "C_VRFAT_1");
        const int cVencimento = inteiroConfigNF(nota, "C_DTV_1");
        peca(cNumero, "Titulo: ", p.numero);
        if (inteiroConfigNF(nota, "C_ORDEM_FAT") == 0) {
            peca(cValor, "Vr.Tit: ", p.valor);
            peca(cVencimento, "Vencimento: ", p.vencimento);
        } else {
            peca(cVencimento, "Vencimento: ", p.vencimento);
            peca(cValor, "Vr.Tit: ", p.valor);
        }
        return;
    }
    peca(inteiroConfigNF(nota, "C_FATURA_2"), "Num.Tit: ", p.numero);
    peca(inteiroConfigNF(nota, "C_VRFAT_2"), "Vlr.Tit: ", p.valor);
    peca(inteiroConfigNF(nota, "C_DTV_2"), "Vencto: ", p.vencimento);
}

void MontaTextoTituloNF(const NotaEmLiberacao &nota, int n, QString &primeiro, QString &segundo)
{
    const ParcelaImpressaoNF p = parcelaImpressaoNF(nota, n);
    const bool rotulos = textoConfigNF(nota, "TXT_FATURA") == u"S";
    QString &texto = n <= 3 ? primeiro : segundo;
    const auto peca = [&](int gate, const char *rotulo, const QString &valor) {
        if (gate != 0)
            texto += (rotulos ? QString::fromLatin1(rotulo) : QStringLiteral(" ")) + valor;
    };
    if (n <= 3) {
        peca(inteiroConfigNF(nota, "C_FATURA"), " Titulo: ", p.numero);
        if (inteiroConfigNF(nota, "C_ORDEM_FAT") == 0) {
            peca(inteiroConfigNF(nota, "C_VRFAT_1"), " Vr.Tit: ", p.valor);
            peca(inteiroConfigNF(nota, "C_DTV_1"), " Vencimento: ", p.vencimento);
        } else {
            peca(inteiroConfigNF(nota, "C_DTV_1"), " Vencimento: ", p.vencimento);
            peca(inteiroConfigNF(nota, "C_VRFAT_1"), " Vr.Tit: ", p.valor);
        }
        return;
    }
    peca(inteiroConfigNF(nota, rotulos ? "C_FATURA_2" : "C_FATURA"), " Titulo: ", p.numero);
    peca(inteiroConfigNF(nota, "C_VRFAT_2"), " Vr.Tit: ", p.valor);
    peca(inteiroConfigNF(nota, "C_DTV_2"), " Vencimento: ", p.vencimento);
}

// --- Fixed and fiscal texts

void ImprimeTextosFixosNF(const NotaEmLiberacao &nota, int &linha, int deslocamento,
                          invoicing::TPrin &prin)
{
    if (textoConfigNF(nota, "TXT_COMP") != u"S")
        return;
    static const char *const colunas[3][4] = {{"L_TXT_1", "C_TXT_1", "TXT_1", "TXT_1_TIPO"},
                                              {"L_TXT_2", "C_TXT_2", "TXT_2", "TXT_2_TIPO"},
                                              {"L_TXT_3", "C_TXT_3", "TXT_3", "TXT_3_TIPO"}};
    for (const auto &texto : colunas) {
        const int linhaTexto = inteiroConfigNF(nota, texto[0]);
        if (linhaTexto <= 0)
            continue;
        linha = linhaTexto + deslocamento;
        const QString tipo = textoConfigNF(nota, texto[3]);
        if (tipo == u"E")
            prin.Escreve(linha, 0, prin.IMPExpande);
        if (tipo == u"D")
            prin.Escreve(linha, 0, QStringLiteral("\x1bG"));
        prin.Escreve(linha, inteiroConfigNF(nota, texto[1]), configNF(nota, texto[2]).toString());
        if (tipo == u"D")
            prin.Escreve(linha, 0, QStringLiteral("\x1bH"));
        prin.Escreve(linha, 0, prin.IMPNormal);
        prin.Escreve(linha, 0, prin.IMP17cpp);
    }
}

void ImprimeTextosFiscaisNF(const NotaEmLiberacao &nota, int &linha, invoicing::TPrin &prin,
                            QStringList &avisos)
{
    const bool tratamentoIpi = textoTratamentoNF(nota, "IPI") == u"S";
    if (textoConfigNF(nota, "MICRO_EMP") == u"S" && !tratamentoIpi)
        return;
    db::Database &db = *nota.db;
    struct ItemTextoNF {
        int item;
        int codigo;
    };
    QList<ItemTextoNF> linhas;
    leComAvisoNF(db, avisos, QStringLiteral("Erro ao gerar Obs. : \rMsg: %1\rClasse: %2"), [&] {
        QSqlQuery q = itensComProdutoNF(nota, "I.ITEM, I.RED_BASE_ICMS, I.COD_FISCAL",
                                        "I.COD_FISCAL > 0", "I.COD_FISCAL, I.ITEM");
        while (q.next())
            linhas.append({q.value(0).toInt(), q.value(2).toInt()});
    });
    if (nota.foraEstado && textoTratamentoNF(nota, "RED_BAS_CALC_FE") != u"S")
        return;
    const QString eppMe = nota.destinatario.value(QStringLiteral("EPP_ME")).toString().trimmed();
    const int cObs = inteiroConfigNF(nota, "C_OBS");
    qsizetype i = 0;
    while (i < linhas.size()) {
        const int codigo = linhas[i].codigo;
        qsizetype fim = i;
        QStringList itens;
        while (fim < linhas.size() && linhas[fim].codigo == codigo)
            itens << QString::number(linhas[fim++].item);
        QSqlQuery fiscal = db.exec(QStringLiteral("SELECT DESCRICAO, APL_TXT_FIS_TODOS_CLI FROM "
                                                  "CE_FISCAL WHERE COD_EMP = ? AND COD_FISCAL = ?"),
                                   {nota.empresa, codigo});
        const bool achou = fiscal.next();
        const QString todos = achou ? fiscal.value(1).toString().trimmed() : QString();
        bool imprime = tratamentoIpi;
        if (todos == u"S")
            imprime = true;
        else if (todos == u"N")
            imprime = eppMe == u"N" || tratamentoIpi;
        if (imprime) {
            prin.Escreve(linha, cObs,
                         QStringLiteral("It: ") + itens.join(u',') + u' ' +
                             (achou ? fiscal.value(0).toString().trimmed() : QString()));
            ++linha;
        }
        i = fim;
    }
}

// --- ICMS summary

ResumoICMSNF MontaResumoICMSNF(const NotaEmLiberacao &nota, QStringList &avisos)
{
    ResumoICMSNF resumo;
    if (textoConfigNF(nota, "MICRO_EMP") == u"S")
        return resumo;
    db::Database &db = *nota.db;
    // The items' own base and ICMS, as the invoice's computation stored them (IPI, freight and
    // expenses included), so the summary never contradicts the items or the totals.
    struct LinhaResumoNF {
        double aliquota;
        double reducao;
        double base;
        double icms;
    };
    QList<LinhaResumoNF> linhas;
    leComAvisoNF(
        db, avisos, QStringLiteral("Erro ao gerar detalhe da BC : \nMsg: %1\nClasse: %2"), [&] {
            QSqlQuery q = itensComProdutoNF(
                nota, "I.ICMS, I.RED_BASE_ICMS, COALESCE(I.BC_ICMS, 0), COALESCE(I.VR_ICMS, 0)",
                "I.ICMS > 0", "I.ICMS, I.RED_BASE_ICMS");
            while (q.next())
                linhas.append({q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                               q.value(3).toDouble()});
        });
    const bool escreveGrupos =
        !nota.foraEstado || textoTratamentoNF(nota, "RED_BAS_CALC_FE") == u"S";
    const int tamanho = inteiroConfigNF(nota, "TAM_OBS_DESENHOIMPOSTOS");
    QString texto;
    qsizetype i = 0;
    while (i < linhas.size()) {
        const QString aliquota = floatToText(linhas[i].aliquota);
        const QString reducao = floatToText(linhas[i].reducao);
        qint64 baseCentavos = 0, icmsCentavos = 0;
        qsizetype fim = i;
        for (; fim < linhas.size() && floatToText(linhas[fim].aliquota) == aliquota &&
               floatToText(linhas[fim].reducao) == reducao;
             ++fim) {
            baseCentavos += EmCentavos(linhas[fim].base);
            icmsCentavos += EmCentavos(linhas[fim].icms);
        }
        const double base = double(baseCentavos) / 100;
        const bool reduzida = linhas[i].reducao > 0;
        i = fim;
        if (!escreveGrupos)
            continue;
        if (base != 0) {
            if (!texto.isEmpty())
                texto += QStringLiteral(" // ");
            texto += QStringLiteral("BC. ") + valorImpressaoNF(base) + QStringLiteral(" Al.") +
                     aliquota + QStringLiteral("% ICMS ") +
                     valorImpressaoNF(double(icmsCentavos) / 100) +
                     (reduzida ? QStringLiteral(" Red. ") + reducao + u'%' : QString());
        }
        if (texto.size() > tamanho) {
            resumo.primeira = texto;
            texto.clear();
        }
    }
    resumo.segunda = texto;
    return resumo;
}

} // namespace tarvo::nfe

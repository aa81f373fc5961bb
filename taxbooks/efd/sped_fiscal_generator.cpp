/*
 * Builds a SPED Fiscal file from the database and passes its records one by one to a writer. A run
 * first loads the period's data and gathers in shared sets the participants, items, units and
 * accounts that it names; block 0, which comes ahead of the blocks that refer to them, is then
 * written from those sets. The remaining blocks follow in file order, several through a helper
 * that writes by way of a callback. A query that throws ends the run, whereas a refused record
 * only raises the error flag in the caller's parameters. The versioned entry points share all of
 * this and differ in the layout number.
 */
#include "taxbooks/efd/sped_fiscal_generator.h"

#include "framework/core/dates.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "taxbooks/efd/sped_bloco_apoio.h"
#include "taxbooks/efd/sped_bloco_c.h"
#include "taxbooks/efd/sped_bloco_c_consumidor.h"
#include "taxbooks/efd/sped_bloco_d.h"
#include "taxbooks/efd/sped_bloco_e.h"
#include "taxbooks/efd/sped_bloco_k.h"
#include "taxbooks/efd/sped_pipe_writer.h"
#include "taxbooks/efd_work_tables.h"
#include "taxbooks/registro_1601.h"

#include <QSet>

#include <algorithm>

#include <map>
#include <set>

namespace tarvo::taxbooks::efd {

namespace {

using db::RowSet;

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// Parameters bind by position, so the list must follow the order of the question marks; that is
// why callers put the company before a batch of IN values.
RowSet consulta(db::Database &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = db.exec(sql, params);
    return RowSet::fromQuery(q);
}

// A NULL is empty on both engines (PostgreSQL hands a null integer back as "0" text).
QString texto(const RowSet &r, qsizetype linha, const char *coluna)
{
    const QVariant v = r.value(linha, s(coluna));
    // The trimmed text serves as map key and set member, so a code padded in one table still
    // matches the same code read from another.
    return v.isNull() ? QString() : v.toString().trimmed();
}

// "(?, ?, …)" for an IN list of up to a few hundred values, so no statement runs per row.
QString marcadores(qsizetype n)
{
    QStringList m;
    // For n = 3 the result is "(?, ?, ?)". Zero would give "()", which is no valid IN list, so
    // callers need at least one value; emLotes never hands over an empty batch.
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return QStringLiteral("(") + m.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Calls f with consecutive slices of at most 500 values: 1200 values give 500, 500 and 200. With
// an empty list f is not called and no statement runs. Since f may run several times, it has to
// add to its result and not replace it.
template <typename F> void emLotes(const QVariantList &valores, F &&f)
{
    constexpr qsizetype lote = 500;
    for (qsizetype i = 0; i < valores.size(); i += lote)
        f(valores.mid(i, lote));
}

// Keeps a missing rate apart from a rate of zero: null stays null, while zero is turned into text
// like any other number.
QVariant aliquota(const RowSet &r, qsizetype linha)
{
    const QVariant v = r.value(linha, s("ICMS"));
    return v.isNull() ? QVariant() : QVariant(textoValorSped(v.toDouble()));
}

// Filled by position in both 0150 readers, so a change in the order of the fields must be repeated
// in their initializer lists. cnpjCpf holds either number; pessoa tells which.
struct Participante {
    QString nome, pais, cnpjCpf, pessoa, ie, municipio, endereco, numero, complemento, bairro;
};

// Filled by position in carregaItens, whose initializer list must follow the order of these
// fields.
struct Item {
    QString descricao, codBarra, unidade, tipo, ncm, exIpi, genero, cest;
    QVariant aliquotaIcms; // the rate as decimal text ("7,5"), null when the register has none
};

// A component of an item's product tree (0210) and a unit the item also comes in (0220).
struct Componente {
    QString item;
    // Quantity for one unit of the product, already divided by the formula's base quantity.
    double quantidade = 0;
    double perda = 0;
};
struct Conversao {
    QString unidade, codBarra;
    double fator = 0;
};

// One object serves one run: the sets and row sets fill up as the methods proceed and nothing
// clears them for a second one. The private methods do not check that their predecessors ran; roda
// fixes the order.
class GeracaoSped {
public:
    // blocoK_ is built from leiaute_, which works because leiaute_ is declared before it: members
    // are initialized in declaration order, whatever the order of this list. The database,
    // parameters, job control and destination are held by reference and must outlive the object.
    GeracaoSped(db::Database &db, TParamGeracao &p, jobs::JobControl &ctl, int versao,
                DestinoSped &destino)
        : db_(db), p_(p), ctl_(ctl), versao_(versao), leiaute_(leiauteSpedFiscal(versao)),
          w_(destino), blocoC_({db, p, versao, QString(), QString()}), blocoD_({db, p, versao}),
          blocoE_({db, p, versao}), blocoK_({db, p, leiaute_.registroK010}),
          consumidor_({db, p, versao})
    {
    }

    // The sequence is both the order of the blocks in the file and a chain of dependencies: inicia
    // reads the settings and opens the writer, carregaReferencias gathers the lists, and bloco0
    // loads the branch row that blocks C and E need for its state. The totals returned are read
    // after bloco9 has finished the file.
    ResultadoSped roda()
    {
        inicia();
        carregaReferencias();
        bloco0();
        blocoVazio(u'B', QStringLiteral("1"));
        blocoC();
        blocoD();
        blocoE();
        blocoVazio(u'G', QStringLiteral("1"));
        blocoH();
        blocoK();
        bloco1();
        bloco9();
        return {w_.errosGravados(), w_.linhasGravadas()};
    }

private:
    // Raises the flag and never lowers it, so one refusal marks the whole run while the later
    // records are still tried.
    void verifica(int retorno)
    {
        if (retorno == EscritorSped::Falha)
            p_.ErroGeracao = true;
    }
    void registro(const QString &reg, const QVariantList &campos)
    {
        verifica(w_.Registro(reg, campos));
    }

    // Runs f and turns its exceptions into FalhaGeracaoSped with mensagem in front, after setting
    // ErroGeracao. The return type is RowSet, so steps that work by filling members or captured
    // maps return an empty one, which their callers drop.
    template <typename F> RowSet pesquisa(const QString &mensagem, F &&f)
    {
        // A cancelled job has its own handler ahead of the others, so it leaves unchanged, without
        // the message prefix and without marking the run as failed.
        try {
            return f();
        } catch (const jobs::JobCancelled &) {
            throw;
        } catch (const Error &e) {
            p_.ErroGeracao = true;
            throw FalhaGeracaoSped(mensagem + e.message());
        } catch (const std::exception &e) {
            p_.ErroGeracao = true;
            throw FalhaGeracaoSped(mensagem + QString::fromUtf8(e.what()));
        }
    }

    void inicia();
    void carregaReferencias();
    void carregaDocumentos();
    void carregaInventario();
    void bloco0();
    void registro0000();
    void registro0100();
    void registro0150();
    void carregaItens();
    void carregaComposicoes();
    void carregaConversoes();
    void registro0190();
    void registro0200();
    void registro0460();
    void registro0500();
    void blocoVazio(QChar bloco, const QString &indicador);
    void blocoC();
    void blocoD();
    void blocoE();
    void carregaConsumidor();
    void carrega1601();
    void carregaExportacoes();
    void exportacoes();
    void participantes1601(std::map<QString, Participante> &dados);
    void blocoH();
    void blocoK();
    void bloco1();
    void bloco9();

    db::Database &db_;
    TParamGeracao &p_;
    jobs::JobControl &ctl_;
    int versao_;
    const LeiauteSpedFiscal &leiaute_;
    DestinoSped &w_;

    // filial_ stays empty until registro0000 reads it; inicia fills the other two.
    RowSet paramEfd_, paramFilial_, filial_;
    QList<qint64> c100_; // the period's document keys, read a page at a time
    // c500_ and d100_ are queried in complete runs with Geracao 0 or 2, inventario_ when "H005" is
    // checked, and r1601_ when both the branch setting and the "1601" selection ask for it.
    // Otherwise they stay empty, and the loops over them do nothing.
    RowSet c500_, d100_, inventario_, r1601_;
    RowSet e1100_, e1105_, e1110_;
    // Stays "N" unless the branch's REGISTRO_1601 is "S"; bloco1 uses it just in layouts that have
    // the 1601 record.
    QString indCartao_ = QStringLiteral("N");
    // Ordered sets hold each code once and fix the order of the block 0 records. The order is that
    // of text, so item "10" comes before "9". A code added after its record type was written would
    // be missing from block 0.
    std::set<QString> participantes_;
    std::set<QString> itens_;
    std::set<QString> unidades_;
    // Filled from the inventory of a complete run, the one source of the accounts that 0500 lists.
    std::set<QString> contas_;
    // Keyed by product code. A code in itens_ that has no entry here was not found in CE_PRODUTOS,
    // and registro0200 then falls back to what the document said.
    std::map<QString, Item> dadosItens_;
    std::map<QString, QList<Componente>> composicoes_;
    std::map<QString, QList<Conversao>> conversoes_;
    BlocoCSped blocoC_;
    BlocoDSped blocoD_;
    BlocoESped blocoE_;
    BlocoKSped blocoK_;
    BlocoCConsumidorSped consumidor_;
};

// The parameters are read before the writer opens because Inicia_SPED takes DIRETORIO_ENTRADAS
// from them. A failure to open ends the run at once, unlike a refused record.
void GeracaoSped::inicia()
{
    const QVariantList emp{p_.empresa};
    paramEfd_ = consulta(db_,
                         s("SELECT DIRETORIO_ENTRADAS, IND_TIPO_ATIV, IGNORA_ENF_DECLA_ICMS_ST"
                           " FROM NF_PARAM_EFDPISCOFINS WHERE COD_EMP = ?"),
                         emp);
    // the branch's own row: company and branch, never the branch code alone
    paramFilial_ = consulta(db_,
                            s("SELECT PERFIL, ENV_C197_RJ FROM NF_PARAM_SPED_FILIAL"
                              " WHERE COD_EMP = ? AND COD_DIV = ?"),
                            {p_.empresa, p_.CodFilial});
    if (w_.Inicia_SPED(p_.pastaSaida, texto(paramEfd_, 0, "DIRETORIO_ENTRADAS")) ==
        EscritorSped::Falha) {
        p_.ErroGeracao = true;
        throw FalhaGeracaoSped(s("Erro durante chamada da função Inicia_SPED."), true);
    }
}

// Completes the sets before the first record is written, apart from what the item loads in bloco0
// still add. carregaDocumentos must stay first: it assigns participantes_, itens_ and unidades_
// outright, so earlier entries would be lost, and it loads the d100_ that blocoD_ takes below.
void GeracaoSped::carregaReferencias()
{
    if (p_.GeraCompleto)
        carregaDocumentos();
    if (p_.marcado(s("H005")))
        carregaInventario();
    // Called with an empty d100_ too, which is the case in partial runs and when Geracao is
    // neither 0 nor 2.
    blocoD_.carrega(d100_);
    itens_.insert(blocoD_.itens().begin(), blocoD_.itens().end());
    blocoE_.carregaParametros();
    // block K is written in every run: block 0 lists what it names
    blocoK_.carrega();
    itens_.insert(blocoK_.itens().begin(), blocoK_.itens().end());
    participantes_.insert(blocoK_.participantes().begin(), blocoK_.participantes().end());
    if (leiaute_.registro1601)
        carrega1601();
    if (p_.GeraCompleto && p_.marcado(s("1100")))
        carregaExportacoes();
    // the printers' items are listed in block 0 too
    carregaConsumidor();
    // merge adds just the codes not yet present, so an item that a document already named stays
    // single.
    itens_.merge(consumidor_.itens());
    unidades_.merge(consumidor_.unidades());
}

// The period's exports with their documents and purchase notes; block 0 lists the notes'
// suppliers, the documents' items and the notes' units.
void GeracaoSped::carregaExportacoes()
{
    e1100_ = pesquisa(s("ERRO ao realizar pesquisa para os registros de exportação!\r"
                        "Msg.Original : "),
                      [&] {
                          return PRC_ERP_CONS_1100(db_, {.PCOD_EMP = p_.empresa,
                                                         .PCOD_DIV = p_.CodFilial,
                                                         .PDT_INI = p_.DataInicial,
                                                         .PDT_FIM = p_.DataFinal,
                                                         .PUSUARIO = p_.usuario});
                      });
    // An empty e1100_ also keeps the export indicator of 1010 at "N" and makes exportacoes write
    // nothing, so the two detail queries are not needed.
    if (e1100_.isEmpty())
        return;
    e1105_ = pesquisa(s("ERRO ao realizar pesquisa para o Registro 1105!\rMsg.Original: "), [&] {
        return PRC_ERP_CONS_1105(db_, p_.empresa, p_.CodFilial, p_.DataInicial, p_.DataFinal);
    });
    e1110_ = pesquisa(s("ERRO ao realizar pesquisa para o Registro 1110!\rMsg.Original: "), [&] {
        return PRC_ERP_CONS_1110(db_, p_.empresa, p_.CodFilial, p_.DataInicial, p_.DataFinal);
    });
    for (qsizetype i = 0; i < e1105_.size(); ++i)
        if (!texto(e1105_, i, "COD_PROD").isEmpty())
            itens_.insert(texto(e1105_, i, "COD_PROD"));
    for (qsizetype i = 0; i < e1110_.size(); ++i) {
        // The "FOR" prefix is added here and again in exportacoes. The two must agree, or a 1110
        // would name a participant that 0150 does not list.
        if (!texto(e1110_, i, "COD_FORN").isEmpty())
            participantes_.insert(s("FOR") + texto(e1110_, i, "COD_FORN"));
        if (!texto(e1110_, i, "UNID").isEmpty())
            unidades_.insert(texto(e1110_, i, "UNID"));
    }
}

// The branch's stored card totals of the run's months, in block-K-only runs too; 0150 lists
// their institutions and intermediaries.
void GeracaoSped::carrega1601()
{
    const RowSet f = consulta(db_,
                              s("SELECT REGISTRO_1601 FROM NF_PARAM_SPED_FILIAL"
                                " WHERE COD_EMP = ? AND COD_DIV = ?"),
                              {p_.empresa, p_.CodFilial});
    if (texto(f, 0, "REGISTRO_1601") != u"S")
        return;
    // Set before the test on "1601", so a branch with this setting answers "S" in 1010 even when
    // the record itself is not selected or its months have no rows.
    indCartao_ = s("S");
    if (!p_.marcado(s("1601")))
        return;
    // Stepping from the first day keeps partial months in: from the 20th of January to the 5th of
    // March it gives January, February and March, whereas steps from the 20th would stop at
    // February.
    QVariantList meses;
    for (QDate m = inicioArquivoSped(p_.DataInicial); m <= p_.DataFinal; m = m.addMonths(1))
        meses << MesAno1601(m);
    r1601_ = pesquisa(s("ERRO na pesquisa do Registro 1601!\rMsg.Original: "), [&] {
        return consulta(db_,
                        s("SELECT COD_PART_IP, COD_PART_IT, TOT_VS, TOT_ISS, TOT_OUTROS"
                          " FROM NF_1601 WHERE COD_EMP = ? AND COD_DIV = ? AND MES_ANO IN ") +
                            marcadores(meses.size()) +
                            s(" ORDER BY MES_ANO, COD_PART_IP, COD_PART_IT"),
                        QVariantList{p_.empresa, p_.CodFilial} + meses);
    });
    // The stored codes already carry the prefix letter that participantes1601 looks for, so they
    // enter the set unchanged.
    for (qsizetype i = 0; i < r1601_.size(); ++i)
        for (const char *col : {"COD_PART_IP", "COD_PART_IT"})
            if (!texto(r1601_, i, col).isEmpty())
                participantes_.insert(texto(r1601_, i, col));
}

// "F" + a payment institution's ID, "I" + an intermediary's (registro_1601.h).
void GeracaoSped::participantes1601(std::map<QString, Participante> &dados)
{
    // Both tables have the same column names, so one statement serves them, and the prefix decides
    // which codes are looked up in which table.
    const struct {
        QChar prefixo;
        const char *tabela;
    } fontes[] = {{u'F', "TINSTITUICAO_FINANCEIRA"}, {u'I', "VD_INTERMEDIARIOS_OPERACAO"}};
    for (const auto &fonte : fontes) {
        QVariantList ids;
        for (const QString &cod : participantes_) {
            bool ok = false;
            // Drops the one-letter prefix: "F12" gives 12. A supplier such as "FOR12" also begins
            // with F, but "OR12" is not a number, so ok is false and the code is left out here.
            const int id = cod.mid(1).toInt(&ok);
            if (ok && cod.startsWith(fonte.prefixo))
                ids << id;
        }
        emLotes(ids, [&](const QVariantList &lote) {
            const RowSet r =
                consulta(db_,
                         s("SELECT ID, RAZAO_SOCIAL, CNPJ, IE, COD_MUN, ENDERECO,"
                           " NUMERO, COMPLEMENTO, BAIRRO FROM ") +
                             s(fonte.tabela) + s(" WHERE ID IN ") + marcadores(lote.size()),
                         lote);
            // The key is rebuilt as prefix plus ID, the form used in participantes_, so that
            // registro0150 finds the entry. Country and person type are constants here, which
            // makes registro0150 put the number in the cnpj field.
            for (qsizetype i = 0; i < r.size(); ++i)
                dados[fonte.prefixo + texto(r, i, "ID")] = {
                    texto(r, i, "RAZAO_SOCIAL"), s("1058"),
                    texto(r, i, "CNPJ"),         s("J"),
                    texto(r, i, "IE"),           texto(r, i, "COD_MUN"),
                    texto(r, i, "ENDERECO"),     texto(r, i, "NUMERO"),
                    texto(r, i, "COMPLEMENTO"),  texto(r, i, "BAIRRO")};
        });
    }
}

// The period's documents as the processing left them, and what their items name.
void GeracaoSped::carregaDocumentos()
{
    // The document procedures take the branch as a parenthesised list, "(3)" for branch 3, while
    // the plain queries bind the bare code.
    const QString filial = QStringLiteral("(%1)").arg(p_.CodFilial);
    const SP_ERP_CONSPER_NFC100_Args documentos{.PCOD_EMP = p_.empresa,
                                                .PCOD_DIV = filial,
                                                .PDT_INI = p_.DataInicial,
                                                .PDT_FIM = p_.DataFinal,
                                                .PTIPO = p_.Geracao};
    pesquisa(s("Erro na pesquisa dos lançamentos do período informado. Msg Org: "), [&] {
        // the registers' coupons and CF-e are declared from their sales (C400, C800)
        c100_ = IdentificadoresNFC100(db_, documentos, true);
        return RowSet();
    });
    if (p_.Geracao == 0 || p_.Geracao == 2) {
        c500_ = pesquisa(s("Erro na pesquisa dos lançamentos de energia elétrica do período "
                           "informado. Msg Org: "),
                         [&] {
                             return SP_ERP_CONS_EFD_REGC500(db_, p_.empresa, filial, p_.DataInicial,
                                                            p_.DataFinal);
                         });
        d100_ = pesquisa(s("Erro na pesquisa dos lançamentos de conhecimento de transporte do "
                           "período informado. Msg Org: "),
                         [&] {
                             return PRC_ERP_CONS_EFD_REGD100(db_, p_.empresa, filial,
                                                             p_.DataInicial, p_.DataFinal);
                         });
    }
    // Holds its own copy of documentos, so a copy of the closure does not depend on this method's
    // locals. Each call repeats the period's arguments and narrows them to the given keys through
    // PID_C100_LISTA.
    const auto lePagina = [this, documentos](const QVariantList &chaves) {
        SP_ERP_CONSPER_NFC100_Args p = documentos;
        for (const QVariant &chave : chaves)
            p.PID_C100_LISTA << chave.toLongLong();
        return SP_ERP_CONSPER_NFC100(db_, p);
    };
    // the point of sale's run details no document: 0460 still observes its entries
    if (p_.Geracao == 3)
        pesquisa(s("Erro na pesquisa dos lançamentos do período informado. Msg Org: "), [&] {
            blocoC_.carrega(c100_, lePagina, false);
            return RowSet();
        });
    // block C names the participants, items and units of the documents it details
    if (p_.Geracao != 3) {
        blocoC_.defineIgnoraEnfDecla(texto(paramEfd_, 0, "IGNORA_ENF_DECLA_ICMS_ST"));
        const RowSet nf =
            consulta(db_, s("SELECT HAB_CREDITO_ICMS_SN FROM NF_PARAMETROS WHERE COD_EMP = ?"),
                     {p_.empresa});
        // The second argument is the same test as rj in bloco0: layout 14 or later and ENV_C197_RJ
        // equal to "S". Change both together, since one sets up block C and the other helps decide
        // whether 0460 is considered.
        blocoC_.defineCreditoSimples(texto(nf, 0, "HAB_CREDITO_ICMS_SN"),
                                     versao_ >= 14 &&
                                         texto(paramFilial_, 0, "ENV_C197_RJ") == u"S");
        pesquisa(s("Erro na pesquisa do Registro C170. Msg Org: "), [&] {
            blocoC_.carrega(c100_, lePagina);
            return RowSet();
        });
        pesquisa(s("Erro na pesquisa do Registro C176. Msg Org: "), [&] {
            blocoC_.carregaRessarcimentos();
            return RowSet();
        });
        // Plain assignment replaces whatever the sets held, which is why the participants of C500
        // and D100 are inserted after it and not before.
        participantes_ = blocoC_.participantes();
        itens_ = blocoC_.itens();
        unidades_ = blocoC_.unidades();
    }
    for (const RowSet *r : {&c500_, &d100_})
        for (qsizetype i = 0; i < r->size(); ++i)
            if (!texto(*r, i, "COD_PART").isEmpty())
                participantes_.insert(texto(*r, i, "COD_PART"));
}

// The stock closing of the inventory month: one H010 per product with a balance.
void GeracaoSped::carregaInventario()
{
    // The LEFT JOIN keeps a product that has a balance but no row in CE_PRODUTOS. Its unit and
    // account then come back null, hence the tests before they are inserted below.
    inventario_ = pesquisa(s("Erro na pesquisa do Registro H010. Msg Org: "), [&] {
        return consulta(db_,
                        s("SELECT f.COD_PROD, p.UNID, f.SALDO_QTD, f.CUSTO_MEDIO, f.SALDO_VALOR,"
                          " p.COD_CTCONT_INVENTARIO FROM NF_FECHTO_ESTOQUE f"
                          " LEFT JOIN CE_PRODUTOS p ON p.COD_EMP = f.COD_EMP"
                          " AND p.COD_PROD = f.COD_PROD"
                          " WHERE f.COD_EMP = ? AND f.COD_FIL = ? AND f.MES_ANO = ?"
                          " AND f.SALDO_QTD > 0 ORDER BY f.COD_PROD"),
                        {p_.empresa, p_.CodFilial, p_.MesAnoInventario.trimmed()});
    });
    // Outside a complete run blocoH writes no H005 or H010, so block 0 need not list what these
    // rows name.
    if (!p_.GeraCompleto)
        return;
    for (qsizetype i = 0; i < inventario_.size(); ++i) {
        itens_.insert(texto(inventario_, i, "COD_PROD"));
        if (!texto(inventario_, i, "UNID").isEmpty())
            unidades_.insert(texto(inventario_, i, "UNID"));
        if (!texto(inventario_, i, "COD_CTCONT_INVENTARIO").isEmpty())
            contas_.insert(texto(inventario_, i, "COD_CTCONT_INVENTARIO"));
    }
}

// registro0000 must run first because it loads filial_, which 0005, 0015 and later blocks read.
// 0190 and 0200 wait for the three loads ahead of them, since each of those can still add units
// and the composition load can also add items.
void GeracaoSped::bloco0()
{
    registro0000();
    registro(s("0001"), {p_.IndMovimento});
    const QString fantasia = texto(filial_, 0, "NOME_FANTASIA").isEmpty()
                                 ? texto(filial_, 0, "RAZAO_SOCIAL")
                                 : texto(filial_, 0, "NOME_FANTASIA");
    registro(s("0005"), {fantasia, texto(filial_, 0, "CEP"), texto(filial_, 0, "ENDERECO"),
                         texto(filial_, 0, "NUMERO"), texto(filial_, 0, "COMPLEMENTO"),
                         texto(filial_, 0, "BAIRRO"), telefoneSped(texto(filial_, 0, "TELEFONES")),
                         telefoneSped(texto(filial_, 0, "FAX")), texto(filial_, 0, "EMAIL")});
    // 0015 needs both the registration and its state; a branch with just one of them gets no
    // record.
    const QString ieSt = texto(filial_, 0, "IE_ST").remove(u'.');
    if (!ieSt.isEmpty() && !texto(filial_, 0, "UF_ST").isEmpty())
        registro(s("0015"), {texto(filial_, 0, "UF_ST"), ieSt});
    registro0100();
    const bool completoSemPdv = p_.GeraCompleto && p_.Geracao != 3;
    if (completoSemPdv)
        registro0150();
    // The order of the three loads matters: compositions are chosen by the item types read here,
    // and conversions compare against the units of the inputs that the compositions bring in.
    carregaItens();
    carregaComposicoes();
    carregaConversoes();
    registro0190();
    registro0200();
    if (completoSemPdv) {
        // natures of operation and complementary texts: the items and documents carry none yet
        const QString ignora = texto(paramEfd_, 0, "IGNORA_ENF_DECLA_ICMS_ST");
        const bool rj = versao_ >= 14 && texto(paramFilial_, 0, "ENV_C197_RJ") == u"S";
        if (ignora == u"N" || texto(filial_, 0, "UF") == u"SP" || rj)
            registro0460();
    }
    if (p_.GeraCompleto)
        registro0500();
    verifica(w_.EncerraBloco(u'0'));
}

// The period declared is widened to whole months, while the queries keep the exact DataInicial and
// DataFinal. The layout number is padded to three digits, so 14 is written as "014".
void GeracaoSped::registro0000()
{
    filial_ = pesquisa(s("Erro ao pesquisar dados do Registro 0000. Msg Org: "), [&] {
        return consulta(db_,
                        s("SELECT d.RAZAO_SOCIAL, d.NOME_FANTASIA, d.CNPJ, d.UF, d.IE,"
                          " d.COD_CID_IBGE, d.CEP, d.ENDERECO, d.NUMERO, d.COMPLEMENTO,"
                          " d.BAIRRO, d.TELEFONES, d.FAX, d.EMAIL, d.IE_ST, d.UF_ST"
                          " FROM TDIVISAO d WHERE d.COD_EMP = ? AND d.COD_DIV = ?"),
                        {p_.empresa, p_.CodFilial});
    });
    // Just an exact "0" is passed on; any other value, an empty one included, is written as "1".
    const QString ativ = texto(paramEfd_, 0, "IND_TIPO_ATIV") == u"0" ? s("0") : s("1");
    registro(s("0000"), {QStringLiteral("%1").arg(versao_, 3, 10, QChar(u'0')),
                         QString::number(p_.Finalidade), inicioArquivoSped(p_.DataInicial),
                         fimArquivoSped(p_.DataFinal), texto(filial_, 0, "RAZAO_SOCIAL"),
                         texto(filial_, 0, "CNPJ"), QVariant(), texto(filial_, 0, "UF"),
                         texto(filial_, 0, "IE").remove(u'.'), texto(filial_, 0, "COD_CID_IBGE"),
                         QVariant(), QVariant(), texto(paramFilial_, 0, "PERFIL"), ativ});
}

void GeracaoSped::registro0100()
{
    const RowSet c = consulta(db_,
                              s("SELECT c.NOME, c.CPF, c.CRC, c.CNPJ, c.CEP, c.ENDERECO,"
                                " c.NUMERO, c.COMPLEMENTO, c.BAIRRO, c.TELEFONE, c.FAX, c.EMAIL,"
                                " t.COD_IBGE FROM NF_DADOS_CONTABILISTA c"
                                " LEFT JOIN TCIDADES t ON t.COD_EMP = c.COD_EMP"
                                " AND t.COD_CID = c.COD_CID WHERE c.COD_EMP = ? AND c.CRC = ?"),
                              {p_.empresa, p_.crcContabilista});
    // The column list below is also the field order of the record, so a column added to the query
    // alone does not reach 0100.
    QVariantList campos;
    for (const char *col : {"NOME", "CPF", "CRC", "CNPJ", "CEP", "ENDERECO", "NUMERO",
                            "COMPLEMENTO", "BAIRRO", "TELEFONE", "FAX", "EMAIL", "COD_IBGE"})
        campos << texto(c, 0, col);
    registro(s("0100"), campos);
}

void GeracaoSped::registro0150()
{
    // COD_PART is "CLI" + customer or "FOR" + supplier (efd_document_sources.h)
    QVariantList clientes, fornecedores;
    for (const QString &cod : participantes_) {
        bool ok = false;
        // Reads the number after the three-letter prefix: "CLI250" gives 250. Codes with a
        // one-letter prefix match neither "CLI" nor "FOR" and are left to participantes1601.
        const int n = cod.mid(3).toInt(&ok);
        if (ok && cod.startsWith(s("CLI")))
            clientes << n;
        else if (ok && cod.startsWith(s("FOR")))
            fornecedores << n;
    }
    std::map<QString, Participante> dados;
    pesquisa(s("Erro na pesquisa do Registro 0150. Msg Org: "), [&] {
        // sql must end in "IN " and hold one question mark, for the company, ahead of it, because
        // the markers and values of the batch are appended after it. CODIGO is the alias that both
        // statements give their key column, and with the prefix it rebuilds the participant code.
        const auto le = [&](const QString &sql, const QString &prefixo, const QVariantList &cods) {
            emLotes(cods, [&](const QVariantList &lote) {
                const RowSet r =
                    consulta(db_, sql + marcadores(lote.size()), QVariantList{p_.empresa} + lote);
                for (qsizetype i = 0; i < r.size(); ++i)
                    dados[prefixo + texto(r, i, "CODIGO")] = {
                        texto(r, i, "RAZAO_SOCIAL"), texto(r, i, "COD_PAIS"),
                        texto(r, i, "CNPJ"),         texto(r, i, "PESSOA"),
                        texto(r, i, "IE"),           texto(r, i, "COD_IBGE"),
                        texto(r, i, "ENDERECO"),     texto(r, i, "NUMERO"),
                        texto(r, i, "COMPLEMENTO"),  texto(r, i, "BAIRRO")};
            });
        };
        le(s("SELECT c.COD_CLI AS CODIGO, c.RAZAO_SOCIAL, c.PESSOA_FJ AS PESSOA, c.CNPJ, c.IE,"
             " c.ENDERECO, c.NUMERO, c.COMPLEMENTO, c.BAIRRO, t.COD_IBGE, t.COD_PAIS"
             " FROM TCLIENTES c LEFT JOIN TCIDADES t ON t.COD_EMP = c.COD_EMP"
             " AND t.COD_CID = c.CIDADE WHERE c.COD_EMP = ? AND c.COD_CLI IN "),
           s("CLI"), clientes);
        le(s("SELECT f.COD_FORN AS CODIGO, f.RAZAO_SOCIAL, f.PESSOA, f.CNPJ, f.IE, f.ENDERECO,"
             " f.NUMERO, f.COMPLEMENTO, f.BAIRRO, t.COD_IBGE, t.COD_PAIS"
             " FROM TFORNECEDOR f LEFT JOIN TCIDADES t ON t.COD_EMP = f.COD_EMP"
             " AND t.COD_CID = f.CIDADE WHERE f.COD_EMP = ? AND f.COD_FORN IN "),
           s("FOR"), fornecedores);
        if (!r1601_.isEmpty())
            participantes1601(dados);
        return RowSet();
    });
    ctl_.setStatus(s("1/6 - Gerando Registro 0150"));
    ctl_.setMaximum(int(participantes_.size()));
    for (const QString &cod : participantes_) {
        ctl_.checkCancel();
        // operator[] makes an empty entry for a code that no query returned, so the loop still
        // writes one 0150 per code in the set.
        const Participante &pt = dados[cod];
        QString cnpj, cpf;
        // Both numbers stay empty for any other country. Here type "J" fills cnpj and anything
        // else fills cpf, so at most one of them has a value.
        if (pt.pais == u"1058") {
            (pt.pessoa == u"J" ? cnpj : cpf) = pt.cnpjCpf;
        }
        // Cut to four characters and padded with zeros on the left: "105" gives "0105" and "1058"
        // stays as it is. The comparison above uses the code as stored, before this step.
        QString pais = pt.pais.left(4);
        pais = pais.rightJustified(4, u'0');
        registro(s("0150"),
                 {cod, pt.nome, pais, cnpj, cpf, inscricaoEstadualSped(pt.ie), pt.municipio,
                  QVariant(), pt.endereco, pt.numero, pt.complemento, pt.bairro});
        ctl_.advance();
    }
}

// Goes by unidades_ and not by the rows found: a unit that CE_UNIDADES lacks, or describes with a
// blank, is written with its own code as the description, for instance "KG" twice.
void GeracaoSped::registro0190()
{
    std::map<QString, QString> descricoes;
    QVariantList cods;
    for (const QString &u : unidades_)
        cods << u;
    pesquisa(s("Erro na pesquisa do Registro 0190. Msg Org: "), [&] {
        emLotes(cods, [&](const QVariantList &lote) {
            const RowSet r = consulta(db_,
                                      s("SELECT COD_UNID, DESCRICAO FROM CE_UNIDADES"
                                        " WHERE COD_EMP = ? AND COD_UNID IN ") +
                                          marcadores(lote.size()),
                                      QVariantList{p_.empresa} + lote);
            for (qsizetype i = 0; i < r.size(); ++i)
                descricoes[texto(r, i, "COD_UNID")] = texto(r, i, "DESCRICAO");
        });
        return RowSet();
    });
    for (const QString &u : unidades_) {
        const QString d = descricoes[u];
        registro(s("0190"), {u, d.isEmpty() ? u : d});
    }
}

// Called by bloco0 and again by carregaComposicoes after it has added inputs. Codes already in
// dadosItens_ are skipped, so the second call asks just for those not found yet. Codes that are
// not whole numbers are skipped as well, and registro0200 describes them from their documents.
void GeracaoSped::carregaItens()
{
    QVariantList cods;
    for (const QString &i : itens_) {
        bool ok = false;
        const qlonglong n = i.toLongLong(&ok);
        if (ok && dadosItens_.find(i) == dadosItens_.end())
            cods << n;
    }
    pesquisa(s("Erro na pesquisa do Registro 0200. Msg Org: "), [&] {
        emLotes(cods, [&](const QVariantList &lote) {
            const RowSet r = consulta(db_,
                                      s("SELECT COD_PROD, DESCRICAO, CODBARRAS, UNID, TIPO_ITEM,"
                                        " NBM, EX_NCM, COD_GENERO_SPED, CEST, ICMS FROM CE_PRODUTOS"
                                        " WHERE COD_EMP = ? AND COD_PROD IN ") +
                                          marcadores(lote.size()),
                                      QVariantList{p_.empresa} + lote);
            // NBM loses its dots, so "1234.56.78" becomes "12345678". Since every code asked for
            // is new to the map, no earlier entry is overwritten between batches.
            for (qsizetype i = 0; i < r.size(); ++i)
                dadosItens_[texto(r, i, "COD_PROD")] = {texto(r, i, "DESCRICAO"),
                                                        texto(r, i, "CODBARRAS"),
                                                        texto(r, i, "UNID"),
                                                        texto(r, i, "TIPO_ITEM"),
                                                        texto(r, i, "NBM").remove(u'.'),
                                                        texto(r, i, "EX_NCM"),
                                                        texto(r, i, "COD_GENERO_SPED"),
                                                        texto(r, i, "CEST"),
                                                        aliquota(r, i)};
        });
        return RowSet();
    });
    // 0190 lists the inventory units of the items too
    for (const auto &it : dadosItens_)
        if (!it.second.unidade.isEmpty())
            unidades_.insert(it.second.unidade);
}

// Rule: an item made here (type 03 or 04) consumes per unit what its production formula
// (PCP_ARVORE_PRODUTOS) gives: each input's quantity over the formula's base quantity, with the
// input's loss; block 0 lists the inputs as items too.
void GeracaoSped::carregaComposicoes()
{
    if (!p_.marcado(s("0210")))
        return;
    // The products are collected before any input joins the list, so an input gets its own
    // breakdown only if it was already among the items, with type 03 or 04, at this point.
    QVariantList cods;
    for (const auto &it : dadosItens_)
        if (it.second.tipo == u"03" || it.second.tipo == u"04")
            cods << it.first.toLongLong();
    pesquisa(s("Erro na pesquisa do Registro 0210. Msg Org: "), [&] {
        emLotes(cods, [&](const QVariantList &lote) {
            const RowSet r = consulta(db_,
                                      s("SELECT A.COD_PROD, A.QTD AS QTD_BASE, I.COD_PROD AS"
                                        " COD_COMPONENTE, I.QTD AS QTD_COMPONENTE, I.PERDA FROM"
                                        " PCP_ARVORE_PRODUTOS A JOIN PCP_ARVORE_PRODUTOS_ITENS I"
                                        " ON I.COD_EMP = A.COD_EMP AND I.COD_ARVORE ="
                                        " A.COD_ARVORE WHERE A.COD_EMP = ? AND A.COD_PROD IN ") +
                                          marcadores(lote.size()),
                                      QVariantList{p_.empresa} + lote);
            for (qsizetype i = 0; i < r.size(); ++i) {
                // A formula for 50 units that uses 4 of an input gives 4 / 50 = 0.08 per unit. A
                // base of zero cannot be divided by, so that row is skipped and does not add its
                // input to the items.
                const double base = r.value(i, s("QTD_BASE")).toDouble();
                if (base == 0)
                    continue;
                const QString componente = texto(r, i, "COD_COMPONENTE");
                composicoes_[texto(r, i, "COD_PROD")].append(
                    {componente,
                     ArredondaValor(r.value(i, s("QTD_COMPONENTE")).toDouble() / base, 6),
                     ArredondaValor(r.value(i, s("PERDA")).toDouble(), 4)});
                itens_.insert(componente);
            }
        });
        return RowSet();
    });
    // The query asks for no order, so the inputs are sorted here by code, compared as text, to
    // give the 0210 records of an item a steady sequence.
    for (auto &c : composicoes_)
        std::sort(c.second.begin(), c.second.end(),
                  [](const Componente &a, const Componente &b) { return a.item < b.item; });
    // Reads the data of the inputs just added, which also puts their units in unidades_ in time
    // for 0190.
    if (!composicoes_.empty())
        carregaItens();
}

// Rule: the other packagings of an item (CE_PRODUTOS_COD_BARRAS) in a unit other than its own
// are its conversions, one per unit: FATOR inventory units in one of them, or one over it when
// the packaging divides. Block 0 lists their units.
void GeracaoSped::carregaConversoes()
{
    // The 0220 records hang on the "K220" selection: without it conversoes_ stays empty and
    // registro0200 finds nothing to write.
    if (!p_.marcado(s("K220")))
        return;
    QVariantList cods;
    for (const auto &it : dadosItens_)
        cods << it.first.toLongLong();
    pesquisa(s("Erro na pesquisa do Registro 0220. Msg Org: "), [&] {
        emLotes(cods, [&](const QVariantList &lote) {
            const RowSet r = consulta(db_,
                                      s("SELECT COD_PROD, UNID, FATOR, TIPO_CALC, COD_BARRAS"
                                        " FROM CE_PRODUTOS_COD_BARRAS WHERE COD_EMP = ?"
                                        " AND COD_PROD IN ") +
                                          marcadores(lote.size()),
                                      QVariantList{p_.empresa} + lote);
            for (qsizetype i = 0; i < r.size(); ++i) {
                const QString cod = texto(r, i, "COD_PROD");
                const QString unidade = texto(r, i, "UNID");
                const double fator = r.value(i, s("FATOR")).toDouble();
                // A packaging without a unit has nothing to declare, a factor of zero could not be
                // inverted, and the item's own unit needs no conversion to itself.
                if (unidade.isEmpty() || fator <= 0 || unidade == dadosItens_[cod].unidade)
                    continue;
                QList<Conversao> &lista = conversoes_[cod];
                // "D" inverts the factor: 8 gives 1 / 8 = 0.125, while any other type keeps 8.
                // Rounding to six places turns 1 / 12 into 0.083333.
                Conversao c{
                    unidade, texto(r, i, "COD_BARRAS"),
                    ArredondaValor(texto(r, i, "TIPO_CALC") == u"D" ? 1 / fator : fator, 6)};
                // Two packagings in the same unit leave one entry, that of the smaller bar code
                // compared as text, together with its factor: "100" replaces "200", and an empty
                // code wins over both. As long as the bar codes differ, the order of the rows does
                // not affect the result.
                auto mesma = std::find_if(lista.begin(), lista.end(),
                                          [&](const Conversao &x) { return x.unidade == unidade; });
                if (mesma == lista.end())
                    lista.append(c);
                else if (c.codBarra < mesma->codBarra)
                    *mesma = c;
                unidades_.insert(unidade);
            }
        });
        return RowSet();
    });
    for (auto &c : conversoes_)
        std::sort(c.second.begin(), c.second.end(),
                  [](const Conversao &a, const Conversao &b) { return a.unidade < b.unidade; });
}

// The 0210 and 0220 records do not repeat the code of the item they belong to; their place right
// after its 0200 is what ties them to it, so nothing may be written in between.
void GeracaoSped::registro0200()
{
    ctl_.setStatus(s("2/6 - Gerando Registro 0200"));
    ctl_.setMaximum(int(itens_.size()));
    for (const QString &cod : itens_) {
        ctl_.checkCancel();
        auto it = dadosItens_.find(cod);
        Item item;
        if (it != dadosItens_.end()) {
            item = it->second;
        } else {
            // an item the register no longer has keeps what its document said
            item.descricao = blocoC_.descricaoItem(cod);
            item.unidade = blocoC_.unidadeItem(cod);
            item.tipo = s("99");
        }
        registro(s("0200"),
                 {cod, item.descricao, item.codBarra, QVariant(), item.unidade, item.tipo, item.ncm,
                  item.exIpi, item.genero, QVariant(), item.aliquotaIcms, item.cest});
        // The map gives an empty list for an item without a composition, so no 0210 follows; the
        // 0220 loop below works the same way.
        for (const Componente &c : composicoes_[cod])
            registro(s("0210"), {c.item, c.quantidade, c.perda});
        for (const Conversao &c : conversoes_[cod]) {
            QVariantList campos{c.unidade, c.fator};
            // The field is appended just for layouts that have it, because elsewhere a blank one
            // would still count as an extra field.
            if (leiaute_.codBarra0220)
                campos << (c.codBarra.isEmpty() ? QVariant() : QVariant(c.codBarra));
            registro(s("0220"), campos);
        }
        ctl_.advance();
    }
}

void GeracaoSped::registro0460()
{
    // the entries' adjustments that the observations of the documents name; C195 writes them
    // only when the declarant's ST is not ignored, and 0460 lists nothing that none refers to
    Fonte0460 f;
    // The four amounts are copied and nothing else: codigo and texto are not filled here, so the
    // free line that linhas0460 can add is not asked for.
    if (texto(paramEfd_, 0, "IGNORA_ENF_DECLA_ICMS_ST") == u"N") {
        const BlocoCSped::MaioresEntrada &m = blocoC_.maioresEntrada();
        f.vlIpi = m.vlIpi;
        f.vlSt = m.vlSt;
        f.bcSt = m.bcSt;
        f.vlIcms = m.vlIcms;
    }
    for (const QStringList &l : linhas0460(f))
        registro(s("0460"), {l.value(0), l.value(1)});
}

// Follows the rows found in TS_CONTARESULTADO, whereas 0190 goes by its set. The query trims the
// stored code because contas_ holds trimmed text.
void GeracaoSped::registro0500()
{
    QVariantList cods;
    for (const QString &c : contas_)
        cods << c;
    RowSet todas;
    pesquisa(s("Erro na pesquisa do Registro 0500. Msg Org: "), [&] {
        emLotes(cods, [&](const QVariantList &lote) {
            const RowSet r = consulta(db_,
                                      s("SELECT COD_CONTA_EFD, DT_CADASTRO, NAT_CONTAS,"
                                        " FLAG_SINTANALIT, DESCRICAO FROM TS_CONTARESULTADO"
                                        " WHERE COD_EMP = ? AND TRIM(COD_CONTA_EFD) IN ") +
                                          marcadores(lote.size()) + s(" ORDER BY COD_CONTA_EFD"),
                                      QVariantList{p_.empresa} + lote);
            todas.columns = r.columns;
            todas.rows += r.rows;
        });
        return RowSet();
    });
    // Several rows may share one account code; the first is written and the rest are passed over,
    // so 0500 names an account once.
    QSet<QString> escritas;
    for (qsizetype i = 0; i < todas.size(); ++i) {
        const QString conta = texto(todas, i, "COD_CONTA_EFD");
        if (escritas.contains(conta))
            continue;
        escritas.insert(conta);
        // The level is the number of dotted parts of the code: "1.1.02" has two dots and gives 3,
        // while "1" gives 1.
        registro(s("0500"),
                 {todas.value(i, s("DT_CADASTRO")), texto(todas, i, "NAT_CONTAS"),
                  texto(todas, i, "FLAG_SINTANALIT"), QString::number(conta.count(u'.') + 1), conta,
                  texto(todas, i, "DESCRICAO")});
    }
}

// Writes a block made up of its opener and its closing alone. The opener is the block letter
// followed by "001", so 'B' gives "B001".
void GeracaoSped::blocoVazio(QChar bloco, const QString &indicador)
{
    registro(bloco + s("001"), {indicador});
    verifica(w_.EncerraBloco(bloco));
}

void GeracaoSped::blocoC()
{
    // The state is known only once registro0000 has read filial_, so it cannot be passed when
    // blocoC_ is built or loaded.
    blocoC_.defineUfFilial(texto(filial_, 0, "UF"));
    // documents only in a complete run that is not the point of sale's; each writes its C100,
    // so "0" exactly when records follow the opener
    const bool documentos = p_.GeraCompleto && p_.Geracao != 3 && !c100_.isEmpty();
    // The helper writes through this callback, so its records go through registro and a refusal
    // among them raises the same flag.
    const auto escreve = [this](const QString &r, const QVariantList &c) { registro(r, c); };
    registro(s("C001"), {documentos || consumidor_.temRegistros() ? s("0") : s("1")});
    if (documentos)
        blocoC_.escreve(escreve, ctl_);
    consumidor_.escreve(escreve);
    verifica(w_.EncerraBloco(u'C'));
}

// No opener is written here, unlike in blocoC: for D, E and K the records come from the helper,
// and the method here just closes the block.
void GeracaoSped::blocoD()
{
    blocoD_.escreve([this](const QString &r, const QVariantList &c) { registro(r, c); });
    verifica(w_.EncerraBloco(u'D'));
}

void GeracaoSped::blocoE()
{
    blocoE_.escreve(texto(filial_, 0, "UF"),
                    [this](const QString &r, const QVariantList &c) { registro(r, c); });
    verifica(w_.EncerraBloco(u'E'));
}

void GeracaoSped::blocoK()
{
    blocoK_.escreve([this](const QString &r, const QVariantList &c) { registro(r, c); }, ctl_);
    verifica(w_.EncerraBloco(u'K'));
}

// The point-of-sale families in a complete "Todos" or "PDV" run with "C400" checked (CF-e SAT
// one by one for profile "A", per equipment otherwise); the bills in "Todos" and "Entradas".
void GeracaoSped::carregaConsumidor()
{
    if (!p_.GeraCompleto)
        return;
    if ((p_.Geracao == 0 || p_.Geracao == 3) && p_.marcado(s("C400"))) {
        pesquisa(s("Erro na pesquisa do Registro C405. Msg Org: "), [&] {
            consumidor_.carregaReducoesZ();
            return RowSet();
        });
        // The profile is tested twice, for different records: "A" leads to C460 and C800, "B" to
        // C425 and C860, and any other profile to C460 with C860.
        const bool perfilB = texto(paramFilial_, 0, "PERFIL") == u"B";
        pesquisa(perfilB ? s("Erro na pesquisa do Registro C425. Msg Org: ")
                         : s("Erro na pesquisa do Registro C460. Msg Org: "),
                 [&] {
                     consumidor_.carregaCuponsEcf(perfilB);
                     return RowSet();
                 });
        const bool porCupom = texto(paramFilial_, 0, "PERFIL") == u"A";
        pesquisa(porCupom ? s("Erro na pesquisa do Registro C800. Msg Org: ")
                          : s("Erro na pesquisa do Registro C860. Msg Org: "),
                 [&] {
                     consumidor_.carregaCuponsSat(porCupom);
                     return RowSet();
                 });
    }
    // Outside the test on "C400", so the bills are handed over even when that record is not
    // selected. carregaDocumentos fills c500_ under the same two values of Geracao.
    if (p_.Geracao == 0 || p_.Geracao == 2)
        consumidor_.defineContas(c500_);
}

void GeracaoSped::blocoH()
{
    const bool inventario = p_.marcado(s("H005"));
    registro(s("H001"), {inventario && !inventario_.isEmpty() ? s("0") : s("1")});
    if (inventario && p_.GeraCompleto && !inventario_.isEmpty()) {
        // H005 comes before the items yet carries their total, so the rows are summed first. The
        // stored values are added as they are, and just the sum is rounded to two places.
        double total = 0;
        for (qsizetype i = 0; i < inventario_.size(); ++i)
            total += inventario_.value(i, s("SALDO_VALOR")).toDouble();
        registro(s("H005"),
                 {UltimoDiaMes(p_.MesAnoInventario.trimmed()), ArredondaValor(total, 2), s("01")});
        ctl_.setStatus(s("5/6 - Gerando Registros do Bloco H - Inventário"));
        ctl_.setMaximum(int(inventario_.size()));
        for (qsizetype i = 0; i < inventario_.size(); ++i) {
            ctl_.checkCancel();
            registro(s("H010"),
                     {texto(inventario_, i, "COD_PROD"), texto(inventario_, i, "UNID"),
                      inventario_.value(i, s("SALDO_QTD")), inventario_.value(i, s("CUSTO_MEDIO")),
                      inventario_.value(i, s("SALDO_VALOR")), s("0"), QVariant(), QVariant(),
                      texto(inventario_, i, "COD_CTCONT_INVENTARIO"), QVariant()});
            ctl_.advance();
        }
    }
    verifica(w_.EncerraBloco(u'H'));
}

void GeracaoSped::bloco1()
{
    registro(s("1001"), {s("0")});
    // 1010 has thirteen indicators from layout 14 on and twelve before it. They all start as "N",
    // and single positions, counted from zero, are then replaced.
    const int indicadores = versao_ >= 14 ? 13 : 12;
    QVariantList ind;
    for (int i = 0; i < indicadores; ++i)
        ind << s("N");
    if (leiaute_.registro1601)
        ind[6] = indCartao_; // IND_CART
    if (!e1100_.isEmpty())
        ind[0] = s("S"); // IND_EXP
    registro(s("1010"), ind);
    exportacoes();
    // r1601_ has rows only if carrega1601 passed its checks, so the loop needs no test of the
    // layout or the selection.
    for (qsizetype i = 0; i < r1601_.size(); ++i)
        registro(s("1601"), {texto(r1601_, i, "COD_PART_IP"), texto(r1601_, i, "COD_PART_IT"),
                             r1601_.value(i, s("TOT_VS")), r1601_.value(i, s("TOT_ISS")),
                             r1601_.value(i, s("TOT_OUTROS"))});
    verifica(w_.EncerraBloco(u'1'));
}

// Each declaration with its documents, each document with its purchase notes.
void GeracaoSped::exportacoes()
{
    // A date that is missing or not valid becomes a null value, which keeps an invalid QDate out
    // of the record.
    const auto data = [](const RowSet &r, qsizetype i, const char *c) {
        const QDate d = dataSped(r.value(i, s(c)));
        return d.isValid() ? QVariant(d) : QVariant();
    };
    // The three results are matched in memory, so no statement runs per declaration. 1105 and 1110
    // do not carry the declaration's code, and their position alone ties them to the record above.
    for (qsizetype i = 0; i < e1100_.size(); ++i) {
        const QString declaracao = texto(e1100_, i, "COD_EXPORTACAO");
        registro(s("1100"), {texto(e1100_, i, "IND_DOC"), texto(e1100_, i, "NUMERO_DE"),
                             data(e1100_, i, "DATA_DE"), texto(e1100_, i, "TIPO_EXPORTACAO"),
                             texto(e1100_, i, "NUM_REGISTRO"), data(e1100_, i, "DATA_RE"),
                             texto(e1100_, i, "NUM_CHC_EMB"), data(e1100_, i, "DATA_CHC_EMB"),
                             data(e1100_, i, "DATA_AVB"), texto(e1100_, i, "TIPO_CHC_EMB"),
                             texto(e1100_, i, "CODIGO_PAIS")});
        for (qsizetype d = 0; d < e1105_.size(); ++d) {
            if (texto(e1105_, d, "COD_EXPORTACAO") != declaracao)
                continue;
            registro(s("1105"), {texto(e1105_, d, "MODELO"), texto(e1105_, d, "SERIE"),
                                 texto(e1105_, d, "NUM_DOC"), texto(e1105_, d, "CHAVE_NFE"),
                                 data(e1105_, d, "DATA"), texto(e1105_, d, "COD_PROD")});
            const QString documento = texto(e1105_, d, "COD_EXP_DOC");
            for (qsizetype n = 0; n < e1110_.size(); ++n) {
                // Both keys must match, the declaration and the document, so that a note lands
                // under its own 1105.
                if (texto(e1110_, n, "COD_EXPORTACAO") != declaracao ||
                    texto(e1110_, n, "COD_EXP_DOC") != documento)
                    continue;
                const QString fornecedor = texto(e1110_, n, "COD_FORN");
                registro(s("1110"), {fornecedor.isEmpty() ? QString() : s("FOR") + fornecedor,
                                     texto(e1110_, n, "MODELO"), texto(e1110_, n, "SERIE"),
                                     texto(e1110_, n, "NUM_DOC"), data(e1110_, n, "DATA_DOC"),
                                     texto(e1110_, n, "CHAVE_NFE"), texto(e1110_, n, "NUM_MEMO"),
                                     e1110_.value(n, s("QTD")), texto(e1110_, n, "UNID")});
            }
        }
    }
}

// These records must follow all others because they count what was written: 9900 the lines of each
// record type, 9990 those of block 9 and 9999 those of the whole file.
void GeracaoSped::bloco9()
{
    registro(s("9001"), {s("0")});
    verifica(w_.Registro9900());
    verifica(w_.Registro9990());
    verifica(w_.Registro9999());
    // finished even after a refusal, so that "ERRO.txt" holds the whole log
    if (w_.Finaliza_SPED() == EscritorSped::Falha)
        p_.ErroGeracao = true;
}

// The writer is local and serves this one run. The same versao picks its catalogue and the
// generator's layout, which keeps the records produced and the records expected in step.
ResultadoSped geraNoEscritor(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl,
                             int versao)
{
    EscritorSped escritor(CatalogoSped::doLeiaute(versao));
    return GeraSpedFiscal(db, param, ctl, versao, escritor);
}

} // namespace

// An amount gives a line just when it is above zero, in this fixed order: vlSt 10 and bcSt 50 with
// the rest at zero give the "VL_ST" and "BC_ST" lines. With nothing set the list is empty.
QList<QStringList> linhas0460(const Fonte0460 &f)
{
    const QString ajuste = s("Ajuste Documento Fiscal");
    QList<QStringList> l;
    if (f.vlIpi > 0)
        l << QStringList{s("VL_IPI"), ajuste};
    if (f.vlSt > 0)
        l << QStringList{s("VL_ST"), ajuste};
    if (f.bcSt > 0)
        l << QStringList{s("BC_ST"), ajuste};
    if (f.vlIcms > 0)
        l << QStringList{s("1"), s("Crédito ICMS Simples Nacional")};
    // The free line depends on its code: a text that comes without one is left out.
    if (!f.codigo.trimmed().isEmpty())
        l << QStringList{f.codigo.trimmed(), f.texto.trimmed()};
    return l;
}

// Keeps the first number: "(00) 1234-5678 / 9999" is cut at the slash and gives "0012345678".
// Cutting by one separator after another leaves what stands before the earliest of the three. A
// text without digits gives an empty string.
QString telefoneSped(const QString &telefones)
{
    QString primeiro = telefones;
    for (QChar separador : {u'/', u';', u','})
        primeiro = primeiro.section(separador, 0, 0);
    QString digitos;
    for (QChar ch : primeiro)
        if (ch.isDigit())
            digitos.append(ch);
    return digitos;
}

// Keeps letters and digits, in upper case: "12.345-x" gives "12345X". A text without any digit,
// such as "Isento", gives an empty string, so a word is not written as if it were a registration.
QString inscricaoEstadualSped(const QString &ie)
{
    QString r;
    bool numero = false;
    for (QChar ch : ie.trimmed()) {
        if (ch.isLetterOrNumber())
            r.append(ch.toUpper());
        numero = numero || ch.isDigit();
    }
    return numero ? r : QString();
}

// Any day gives the first of its month. carrega1601 relies on this as well, to step through the
// months without losing the last one.
QDate inicioArquivoSped(const QDate &inicio)
{
    return QDate(inicio.year(), inicio.month(), 1);
}

// daysInMonth allows for leap years, so any day in February gives the 28th or the 29th as the year
// requires.
QDate fimArquivoSped(const QDate &fim)
{
    return QDate(fim.year(), fim.month(), fim.daysInMonth());
}

// Drops the first three characters, the day and its slash, which leaves MM/yyyy.
QString mesAnoBlocoK(const QDate &fim)
{
    return fim.toString(QStringLiteral("dd/MM/yyyy")).mid(3);
}

// Writes to the destination it is given, and choosing one that fits versao is up to the caller.
// The generator is a temporary, so the data it loaded is released on return.
ResultadoSped GeraSpedFiscal(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl,
                             int versao, DestinoSped &destino)
{
    return GeracaoSped(db, param, ctl, versao, destino).roda();
}

// One generator for every layout: the versions differ only by their row of leiauteSpedFiscal.
ResultadoSped GeraSpedFiscal013(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl)
{
    return geraNoEscritor(db, param, ctl, 13);
}
ResultadoSped GeraSpedFiscal014(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl)
{
    return geraNoEscritor(db, param, ctl, 14);
}
ResultadoSped GeraSpedFiscal015(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl)
{
    return geraNoEscritor(db, param, ctl, 15);
}
ResultadoSped GeraSpedFiscal016(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl)
{
    return geraNoEscritor(db, param, ctl, 16);
}
ResultadoSped GeraSpedFiscal017(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl)
{
    return geraNoEscritor(db, param, ctl, 17);
}
ResultadoSped GeraSpedFiscal018(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl)
{
    return geraNoEscritor(db, param, ctl, 18);
}

} // namespace tarvo::taxbooks::efd

/*
 * Writes the sections of a partial XML pack for one handheld from its settings and a series of
 * database queries. LePdaParcialXml gathers the settings; EscreveConjuntoParcialXml then runs the
 * section functions in a fixed order over one shared Escrita, while EscreveConfiguracaoXml writes
 * the configuration section alone. Each section is built in a callback that Escrita::secao hands
 * to PacoteXml::escreveSecao, and the result gets either a log line with the row count or one more
 * error. A failed section therefore does not stop the ones after it. Opening and closing the pack
 * is left to the caller.
 */
#include "salesforce/distribution/pacote_xml_conjunto_parcial.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/registry_store.h"
#include "framework/core/secret_store.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/server_clock.h"
#include "sales/saldo_verba_vendedor.h"
#include "salesforce/distribution/escritor_xml_texto.h"
#include "salesforce/distribution/fontes_palm.h"
#include "salesforce/distribution/pacote_xml_conjunto_total.h"
#include "salesforce/distribution/pacote_xml_fontes_parcial.h"
#include "salesforce/tdm_monitor_distrib.h"

#include <QSqlQuery>

#include <functional>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

bool ehN(const QString &v)
{
    // Outer spaces are ignored but capitals matter: "N " counts as N, while "n", an empty text and
    // any other value do not. Settings tested this way are thus on unless they are plainly
    // switched off.
    return v.trimmed() == u"N"_s;
}

// A shared source that does not give every column the devices read yet gives them as NULL.
db::RowSet comColunas(db::RowSet linhas, const QStringList &colunas)
{
    // linhasSecaoXml throws on a column the source lacks, which would lose the whole section;
    // adding the column as null keeps the section and passes a null to the formatting.
    for (const QString &c : colunas) {
        if (linhas.columnIndex(c) >= 0)
            continue;
        // The name and one value per row are appended together, so the new column's index meets
        // the new value in the rows. Adding one without the other would shift later columns.
        linhas.columns << c;
        for (QVariantList &r : linhas.rows)
            r << QVariant();
    }
    return linhas;
}

QString mascara3(const QVariant &v)
{
    // A null value converts to 0 here, so the result is a formatted zero and not an empty text.
    return formatFloat(u"#,###0.000"_s, v.toDouble()).trimmed();
}
QString mascara2(double v)
{
    return formatFloat(u"#,##0.00"_s, v).trimmed();
}
QString semPontos(QString texto)
{
    // Removes every dot, the decimal one included: "0.00" becomes "000" and "999999.99" becomes
    // "99999999".
    return texto.remove(u'.');
}

// Ties one pack to one result, so that the document, the log and the error count move together. It
// keeps references, so both objects must outlive it; the two public writers hold them as locals
// for the whole run.
class Escrita {
public:
    Escrita(PacoteXml &pacote, ResultadoConjuntoParcialXml &r) : pacote_(pacote), r_(r) {}

    // Writes the section of what `constroi` returns, counting its rows; on success the log
    // gets the caption with the count.
    bool secao(const QString &legenda, const QString &textoErro,
               const std::function<QByteArray(int &)> &constroi)
    {
        // The callback fills this count while it builds the text. It reaches the log just when the
        // section joined the document, so a count left half-way by a failure is dropped.
        int linhas = 0;
        const bool ok = pacote_.escreveSecao(textoErro, [&] { return constroi(linhas); });
        if (ok)
            r_.log << LinhaLogSecao{legenda, linhas};
        else
            ++r_.secoesComErro;
        return ok;
    }
    // A section of the layout from the source's rows.
    bool tabela(const QString &legenda, const QString &textoErro, const SecaoXml &layout,
                const std::function<db::RowSet()> &fonte)
    {
        // The query runs inside the callback, not before it, so that a failing query counts as an
        // error of this section instead of ending the whole run.
        return secao(legenda, textoErro, [&](int &n) {
            const db::RowSet linhas = fonte();
            n = int(linhas.size());
            return textoSecaoXml(layout, linhas);
        });
    }

    // Lets a callback report more than its text, such as a warning or a flag. What it sets stays
    // set even if the section fails afterwards.
    ResultadoConjuntoParcialXml &resultado() { return r_; }

private:
    PacoteXml &pacote_;
    ResultadoConjuntoParcialXml &r_;
};

// The section "DataSet" + nome around the rows `corpo` writes.
QByteArray secaoDeLinhas(const QString &nome, const std::function<void(EscritorXmlTexto &)> &corpo)
{
    // The writer is local, so if the row callback throws, the half-written section is dropped with
    // it.
    EscritorXmlTexto e;
    e.abre(u"DataSet"_s + nome);
    corpo(e);
    e.fecha(u"DataSet"_s + nome);
    return e.tomaTexto();
}

// ---------------------------------------------------------------- 1. stock

void estoques(Escrita &w, db::Database &db, const PdaParcialXml &p)
{
    const QString erro = u"Erro na geração dos Estoques/Filiais de Atendimento"_s;
    const PdaPacoteXml &pda = p.pda;
    // Decides whether products with zero or negative stock are left out of the branch list; the
    // product list further down hands the same setting to LinhasProdutosDistribuidas.
    const bool semNegativos = ehN(pda.sincProdNegZerado);
    // Stock takes one of two forms. Unless branch selection is switched off with "N", the handheld
    // gets stock by branch plus the list of branches; otherwise it gets the single section
    // Estoques. An empty setting takes the first form.
    if (!ehN(p.habSelecaoFilialAtend)) {
        w.secao(u"Estoques por filial"_s, erro, [&](int &n) {
            const db::RowSet f = SP_PDA_CONSESTOQUEPORFILIAL_ATEND(db, pda.empresa, pda.idPda);
            return secaoDeLinhas(u"Estoques_Filial"_s, [&](EscritorXmlTexto &e) {
                for (qsizetype i = 0; i < f.size(); ++i) {
                    // A null stock converts to 0 and is skipped as well. Because rows can be
                    // skipped, n is raised row by row instead of being taken from the size of the
                    // result.
                    if (semNegativos && f.value(i, u"ESTOQUE"_s).toDouble() <= 0)
                        continue;
                    ++n;
                    e.abre(u"Estoques_Filial");
                    e.elemento(u"COD_PROD", FormataValorCampo(f.value(i, u"COD_PROD"_s), u"T"));
                    e.elemento(u"COD_FIL", FormataValorCampo(f.value(i, u"COD_FIL"_s), u"T"));
                    e.elemento(u"ESTOQUE",
                               FormataValorCampo(
                                   semPontos(TextoCampoBanco(f.value(i, u"ESTOQUE"_s))), u"I"));
                    e.fecha(u"Estoques_Filial");
                }
            });
        });
        // A static layout is built once and reused on later calls, which works because nothing in
        // it depends on the handheld. Three names stand in each entry: the element, its source
        // column and the formatting kind; RAZAO_SOCIAL, for instance, is filled from
        // NOME_EXIBICAO.
        static const SecaoXml filiais{u"Filiais_Atend"_s,
                                      u"Filiais_Atend"_s,
                                      {{u"COD_FIL"_s, u"COD_FIL"_s, u"T"_s},
                                       {u"RAZAO_SOCIAL"_s, u"NOME_EXIBICAO"_s, u"T"_s},
                                       {u"PRONTA_ENTREGA"_s, u"HAB_PRONTAENTREGA"_s, u"T"_s},
                                       {u"CNPJ"_s, u"CNPJ"_s, u"T"_s},
                                       {u"CEP"_s, u"CEP"_s, u"T"_s},
                                       {u"CIDADE"_s, u"CIDADE"_s, u"T"_s},
                                       {u"ENDERECO"_s, u"ENDERECO"_s, u"T"_s},
                                       {u"BAIRRO"_s, u"BAIRRO"_s, u"T"_s},
                                       {u"NUMERO"_s, u"NUMERO"_s, u"T"_s},
                                       {u"UF"_s, u"UF"_s, u"T"_s},
                                       {u"TELEFONES"_s, u"TELEFONES"_s, u"T"_s},
                                       {u"IE"_s, u"IE"_s, u"T"_s}}};
        // A section of its own with the same error text: the branch list can still be written when
        // the stock section has failed, and the other way round.
        w.tabela(u"Filiais de Atendimento"_s, erro, filiais,
                 [&] { return SP_PDA_CONSPDAS_FILIAL_ATEND(db, pda.empresa, pda.idPda); });
        return;
    }
    w.secao(u"Estoque de Produtos"_s, erro, [&](int &n) {
        const db::RowSet f = ConsultaProdutos(db, {.empresa = pda.empresa,
                                                   .vendedor = pda.vendedor,
                                                   .filial = p.codFilEstoq,
                                                   .tipo = u"E"_s,
                                                   .habProntaEntrega = pda.habProntaEntrega,
                                                   .prodVincLstPreco = pda.prodVincLstPreco,
                                                   .habEstoqFil = p.habEstoqFil});
        return secaoDeLinhas(u"Estoques"_s, [&](EscritorXmlTexto &e) {
            // The loop runs over row numbers chosen by LinhasProdutosDistribuidas, not over the
            // whole result, so i is an index into f and cannot serve as a count.
            for (qsizetype i : LinhasProdutosDistribuidas(f, pda.sincProdNegZerado)) {
                const QVariant estoque = f.value(i, u"ESTOQUE"_s);
                // Starts as true so that a null stock passes and is later written as a formatted
                // zero. Only a stored text that does not parse is refused; without this test
                // mascara3 would turn it into 0 and the handheld would show no stock.
                bool numero = true;
                if (!estoque.isNull())
                    (void)estoque.toString().toDouble(&numero);
                if (!numero) {
                    // The row is reported by its product and left out; the section goes on.
                    w.resultado().avisos << f.value(i, u"COD_PROD"_s).toString();
                    continue;
                }
                ++n;
                e.abre(u"Estoques");
                e.elemento(u"COD_PROD", FormataValorCampo(f.value(i, u"COD_PROD"_s), u"I"));
                e.elemento(u"ESTOQ_INICIAL", FormataValorCampo(mascara3(estoque), u"I"));
                e.fecha(u"Estoques");
            }
        });
    });
}

// ---------------------------------------------------------------- 2.–8.

void listasECliente(Escrita &w, db::Database &db, const PdaParcialXml &p)
{
    const PdaPacoteXml &pda = p.pda;
    // Two elements take their value from columns of another name: VLR_VENDA from VR_VENDA and
    // DESCONTO_VALOR from VLR_MIN. Renaming a column in the query means changing the second name
    // of the entry, not the first.
    static const SecaoXml listas{u"ListaPrecos"_s,
                                 u"ListaPrecos"_s,
                                 {{u"COD_LSTPRC"_s, u"COD_LSTPRC"_s, u"S"_s},
                                  {u"COD_PROD"_s, u"COD_PROD"_s, u"I"_s},
                                  {u"UNID"_s, u"UNID"_s, u"S"_s},
                                  {u"VLR_VENDA"_s, u"VR_VENDA"_s, u"I"_s},
                                  {u"DESCONTO_MAXIMO"_s, u"DESCONTO_MAXIMO"_s, u"I"_s},
                                  {u"DESCONTO_VALOR"_s, u"VLR_MIN"_s, u"I"_s},
                                  {u"IND_ACRES"_s, u"IND_ACRES"_s, u"I"_s}}};
    w.secao(u"Produtos na Lista de Preços"_s, u"Erro na geração da Lista de Preços"_s, [&](int &n) {
        // VLR_MIN and IND_ACRES are added as nulls when the query does not return them; the other
        // columns of the layout must be there or the section fails.
        const db::RowSet f =
            comColunas(SP_ERP_CONSPDA_LSTPRCPROD(db, pda.empresa, pda.vendedor,
                                                 pda.filialProntaEntrega, pda.habProntaEntrega),
                       {u"VLR_MIN"_s, u"IND_ACRES"_s});
        n = int(f.size());
        // Set before the text is built and left untouched when the query throws, so the flag
        // speaks of rows found and not of a section written.
        w.resultado().listaPrecosComLinhas = n > 0;
        return textoSecaoXml(listas, f);
    });
    w.secao(u"Produtos na Lista de Preços Prom. Crit. Qtd"_s,
            u"Erro na geração da Lista de Preços Prom. Crit. Qtd"_s, [&](int &n) {
                const db::RowSet f = SP_ERP_CONS_ITENS_LSTPRC_ITEMQTD(db, pda.empresa);
                n = int(f.size());
                // Compared exactly, without trimming, so "S " does not switch to the computed
                // quantity.
                const bool divide = p.desabConfPromCritQtd == u"S"_s;
                return secaoDeLinhas(u"ListaPrecoItem_Qtd"_s, [&](EscritorXmlTexto &e) {
                    for (qsizetype i = 0; i < f.size(); ++i) {
                        const QVariant qtd = f.value(i, u"QTD_MIN"_s);
                        // The computed minimum always goes into QTD_MIN_STR, through the
                        // three-decimal mask. QTD_MIN takes it too when the setting is "S" and
                        // otherwise keeps the stored quantity.
                        const double q = QuantidadeMinimaPromocao(qtd, p.desabConfPromCritQtd);
                        const auto el = [&](QStringView nome, const QString &col, QStringView k) {
                            e.elemento(nome, FormataValorCampo(f.value(i, col), k));
                        };
                        e.abre(u"ListaPrecoItem_Qtd");
                        el(u"COD_LSTPRC", u"COD_LSTPRC"_s, u"S");
                        el(u"COD_PROD", u"COD_PROD"_s, u"I");
                        el(u"SEQ", u"SEQ"_s, u"I");
                        e.elemento(u"QTD_MIN",
                                   FormataValorCampo(
                                       divide ? TextoCampoBanco(q) : TextoCampoBanco(qtd), u"I"));
                        el(u"QTD_MAX", u"QTD_MAX"_s, u"I");
                        el(u"VLR_VENDA", u"VLR_VENDA"_s, u"I");
                        e.elemento(u"QTD_MIN_STR", FormataValorCampo(mascara3(q), u"I"));
                        el(u"VLR_VENDA_MIN", u"VLR_VENDA_MIN"_s, u"I");
                        e.fecha(u"ListaPrecoItem_Qtd");
                    }
                });
            });
    w.secao(u"Dados Cliente"_s, u"Erro na geração dos Dados de Clientes"_s, [&](int &n) {
        const db::RowSet f = SP_ERP_CONSCLIENTE_PARA_GERAR_PDB(
            db, pda.empresa, pda.idPda, p.habPalmGerente.trimmed(), pda.hoje);
        n = int(f.size());
        return secaoDeLinhas(u"DadosCli"_s, [&](EscritorXmlTexto &e) {
            for (qsizetype i = 0; i < f.size(); ++i) {
                // The limit drives two elements. Null gives CREDITO "N" and a formatted zero as
                // the limit; a stored limit of 0 gives "S", because the test is for null and not
                // for the amount.
                const QVariant limite = f.value(i, u"VLR_LIM_CRED"_s);
                e.abre(u"DadosCli");
                e.elemento(u"CODIGO", FormataValorCampo(f.value(i, u"COD_CLI"_s), u"I"));
                e.elemento(u"ATIVO", FormataValorCampo(f.value(i, u"ATIVO"_s), u"S"));
                e.elemento(u"QTD_TIT_ABE", FormataValorCampo(f.value(i, u"QTD_TIT_ABE"_s), u"I"));
                e.elemento(u"QTD_TIT_VEN", FormataValorCampo(f.value(i, u"QTD_TIT_VEN"_s), u"I"));
                // Credit is controlled where the customer has a limit (the credit view's rule).
                e.elemento(u"CREDITO", limite.isNull() ? u"N"_s : u"S"_s);
                e.elemento(u"VLR_LIM_CRED", FormataValorCampo(mascara2(limite.toDouble()), u"I"));
                e.fecha(u"DadosCli");
            }
        });
    });
}

void credito(Escrita &w, db::Database &db, const PdaParcialXml &p)
{
    const PdaPacoteXml &pda = p.pda;
    w.secao(u"Créd. do Cliente"_s, u"Erro na geração do Créd. do Cliente"_s, [&](int &n) {
        const db::RowSet f = ConsultaCreditoClientes(db, pda.empresa, pda.vendedor, pda.hoje);
        n = int(f.size());
        // Anything but "N" turns dual mode on, an empty setting included.
        const bool dual = !ehN(p.integracaoDual);
        return secaoDeLinhas(u"CredCli"_s, [&](EscritorXmlTexto &e) {
            for (qsizetype i = 0; i < f.size(); ++i) {
                // Without dual mode the three values come from the row. In dual mode they are
                // fixed by CTRL_CRED: exactly "N" gives 0, 0 and "000", and any other value gives
                // 99, 99 and "99999999". The row's own counts and limit are then not read.
                QString venc, abe, lim;
                if (!dual) {
                    venc = TextoCampoBanco(f.value(i, u"QTD_ATU_TIT_VENC"_s));
                    abe = TextoCampoBanco(f.value(i, u"QTD_ATU_TIT_ABE"_s));
                    lim = semPontos(TextoCampoBanco(f.value(i, u"VLR_ATU_LIM_CRED"_s)));
                } else if (f.value(i, u"CTRL_CRED"_s).toString() == u"N"_s) {
                    venc = abe = u"0"_s;
                    lim = semPontos(u"0.00"_s);
                } else {
                    venc = abe = u"99"_s;
                    lim = semPontos(u"999999.99"_s);
                }
                e.abre(u"CredCli");
                e.elemento(u"COD_CLI", FormataValorCampo(f.value(i, u"COD_CLI"_s), u"I"));
                // The three texts were made above with their dots already removed from the limit;
                // here they are just put through the formatting kind.
                e.elemento(u"QTD_ATU_TIT_VENC", FormataValorCampo(venc, u"I"));
                e.elemento(u"QTD_ATU_TIT_ABE", FormataValorCampo(abe, u"I"));
                e.elemento(u"VLR_ATU_LIM_CRED", FormataValorCampo(lim, u"I"));
                e.fecha(u"CredCli");
            }
        });
    });
}

void linhaVerba(EscritorXmlTexto &e, const QString &data, const QString &entrada,
                const QString &saida, const QString &anterior, const QString &diario)
{
    // Shared by the daily lines and the summary so that both have the same elements in the same
    // order. The date must arrive already formatted, while the four amounts are formatted here.
    e.abre(u"VerbaComercial");
    e.elemento(u"DATA", data);
    e.elemento(u"VLR_ENTRADA", FormataValorCampo(entrada, u"I"));
    e.elemento(u"VLR_SAIDA", FormataValorCampo(saida, u"I"));
    e.elemento(u"VLR_SALDO_ANT", FormataValorCampo(anterior, u"I"));
    e.elemento(u"VLR_SALDO_DIARIO", FormataValorCampo(diario, u"I"));
    e.fecha(u"VerbaComercial");
}

// The seller's budget statement since the last closing. The sales-return percentage is 0: the
// seller register keeps no such percentage yet.
void verba(Escrita &w, db::Database &db, const PdaParcialXml &p)
{
    const PdaPacoteXml &pda = p.pda;
    w.secao(u"Verba Comercial"_s, u"Erro na geração da Verba Comercial"_s, [&](int &n) {
        // Created inside the callback, so the object that runs the query and works out the
        // balances is new for each statement and carries nothing over from an earlier handheld.
        sales::VerbaComercialVendedor saldo;
        const db::RowSet f = saldo.ConsultaSaldoVerbaVendedor(db, pda.empresa, pda.vendedor);
        const QString considera = p.consideraVerbaComercialAfv;
        return secaoDeLinhas(u"VerbaComercial"_s, [&](EscritorXmlTexto &e) {
            // Type 0, or a setting of "N", writes one line for each row. Type 1 with "S" writes
            // one summary line instead, and the two conditions cannot both hold. Any other mix,
            // such as type 2 with "S", gives the section with no lines in it.
            if (p.tipoCompVerba == 0 || considera == u"N"_s) {
                for (qsizetype i = 0; i < f.size(); ++i) {
                    // Rows are taken from first to last, and the balance returned for a row goes
                    // into that same line as VLR_SALDO_DIARIO, next to the row's own VLR_SALDO.
                    const double acumulado = saldo.AcumulaSaldoVerba(f, i).toDouble();
                    ++n;
                    linhaVerba(e, FormataValorCampo(f.value(i, u"DATA"_s), u"D"),
                               TextoCampoBanco(f.value(i, u"VLR_ENTRADA"_s)),
                               TextoCampoBanco(f.value(i, u"VLR_SAIDA"_s)),
                               TextoCampoBanco(f.value(i, u"VLR_SALDO"_s)), mascara2(acumulado));
                }
            }
            if (p.tipoCompVerba != 1 || considera != u"S"_s)
                return;
            try {
                // Yesterday is worked out from the database server's date, so a wrong clock on
                // this machine does not move the cut-off.
                const QDate ontem = db::DataServidor(db).date().addDays(-1);
                double entrada = 0, saida = 0, anterior = 0;
                for (qsizetype i = 0; i < f.size(); ++i) {
                    // The summary is dated yesterday, so today's rows and later ones are left out.
                    // If the server says the 10th, rows up to the 9th are added up.
                    if (f.value(i, u"DATA"_s).toDate() > ontem)
                        continue;
                    entrada += f.value(i, u"VLR_ENTRADA"_s).toDouble();
                    saida += f.value(i, u"VLR_SAIDA"_s).toDouble();
                    anterior += f.value(i, u"VLR_SALDO"_s).toDouble();
                }
                // Counted after the date and the sums are ready: when the server's date cannot be
                // read, the count stays 0 and the section is still written, without the summary.
                ++n;
                linhaVerba(e, ontem.toString(u"yyyy-MM-dd"_s), TextoCampoBanco(entrada),
                           TextoCampoBanco(saida), TextoCampoBanco(anterior),
                           mascara2(anterior + entrada + saida));
            } catch (const Error &) {
                // A summary that cannot be built is left out, as the devices expect.
            }
        });
    });
}

SecaoXml todosI(const QString &nome, const QStringList &colunas, const QStringList &textos = {})
{
    // Section, row and elements all reuse the given names. Columns get kind "I" unless they are
    // also in textos, which gives them "S": for ServAgreg, DESCRICAO is "S" and the other three
    // are "I". A name that stands in textos alone has no effect.
    SecaoXml s{nome, nome, {}};
    for (const QString &c : colunas)
        s.colunas << ColunaXml{c, c, textos.contains(c) ? u"S"_s : u"I"_s};
    return s;
}

void titulosETipos(Escrita &w, db::Database &db, const PdaParcialXml &p)
{
    const PdaPacoteXml &pda = p.pda;
    static const SecaoXml online =
        todosI(u"VB_OnlineCmpCtas"_s,
               {u"COD_PED"_s, u"COD_CLI"_s, u"DATA"_s, u"VR_PEDIDO"_s, u"COD_VEND"_s, u"ID_PDA"_s,
                u"SITUACAO"_s, u"DT_CADASTRO_PDA"_s, u"DT_SINC_PDA"_s, u"DT_ACAO_TARVO"_s,
                u"COD_PEDIDO_PDA"_s, u"VLR_TOTVERBA"_s},
               {u"ID_PDA"_s, u"SITUACAO"_s});
    w.tabela(
        u"VB Online Comp. Contas"_s, u"Erro na geração Dados Verba Online Comp. Contas"_s, online,
        [&] { return PRC_PDA_PDS_CTRL_VERBAON_CMPCTAS(db, pda.empresa, pda.vendedor, pda.hoje); });
    // Not static like its neighbours, because the loop below changes it after it is built.
    SecaoXml posic =
        todosI(u"PosicFinanc"_s,
               {u"COD_EMP"_s, u"COD_FILIAL"_s, u"COD_TITULO"_s, u"PARCELA"_s, u"TIPO"_s,
                u"COD_CLI"_s, u"DATA_EMISSAO"_s, u"DATA_VENCTO_ORIG"_s, u"DATA_VENCTO"_s,
                u"VLR_PARCELA"_s, u"NUM_BOLETO"_s, u"DATA_PAGTO"_s, u"VLR_JUROS"_s,
                u"VLR_DESCONTO"_s, u"VLR_PAGO"_s, u"SERIE"_s, u"QTD_PARC"_s},
               {u"TIPO"_s});
    // The prefix with its underscore picks DATA_EMISSAO, DATA_VENCTO_ORIG, DATA_VENCTO and
    // DATA_PAGTO. A date column added later under another prefix would stay with kind "I".
    for (ColunaXml &c : posic.colunas)
        if (c.coluna.startsWith(u"DATA_"_s))
            c.tipo = u"D"_s;
    w.tabela(u"Titulos"_s, u"Erro na geração dos Titulos"_s, posic, [&] {
        // Three columns are filled with nulls if the query does not give them, so titles are still
        // sent.
        return comColunas(SP_ERP_CONSPARCELAS_PARA_GERAR_PDB(db, pda.empresa, pda.idPda),
                          {u"COD_CLI"_s, u"DATA_EMISSAO"_s, u"QTD_PARC"_s});
    });
    static const SecaoXml tipos{
        u"TiposMovto"_s,
        u"TiposMovto"_s,
        {{u"COD_TIPO_OP"_s, u"COD_TIPOES_PERMITIDO"_s, u"T"_s},
         {u"APELIDO"_s, u"APELIDO"_s, u"T"_s},
         {u"VLR_MIN_PEDIDO"_s, u"VLR_MIN_PEDIDO"_s, u"T"_s},
         {u"PESO_MIN_PD_ZAVODIVADAZ"_s, u"PESO_MIN_PD_ZAVODIVADAZ"_s, u"T"_s},
         {u"REGRA_APLICACAO_PESO_MIN"_s, u"REGRA_APLICACAO_PESO_MIN"_s, u"T"_s},
         {u"MOVTO"_s, u"TIPO"_s, u"T"_s}}};
    w.tabela(u"Tipo de Movimento"_s, u"Erro na geração dos Tipos de Movimento"_s, tipos,
             [&] { return SP_PDA_CONSTIPOMOVTO(db, pda.empresa); });
    static const SecaoXml relatorios = todosI(u"Relatorios"_s,
                                              {u"REL_CLISEMVENDAS"_s, u"REL_CURVAABC_VENDAS"_s,
                                               u"REL_POSICAOFINANCEIRA"_s, u"REL_PRONTAENTREGA"_s},
                                              {u"REL_CLISEMVENDAS"_s, u"REL_CURVAABC_VENDAS"_s,
                                               u"REL_POSICAOFINANCEIRA"_s, u"REL_PRONTAENTREGA"_s});
    w.tabela(u"Relatórios"_s, u"Erro na geração dos Relatórios"_s, relatorios,
             [&] { return SP_PDA_CONSRELATORIOS(db, pda.idPda); });
}

// ---------------------------------------------------------------- 11.–14.

void dashboardEServicos(Escrita &w, db::Database &db, const PdaParcialXml &p)
{
    const PdaPacoteXml &pda = p.pda;
    QString nome;
    const QString erroDash = u"Erro na geração Dados Customização DashBoard"_s;
    // The control read goes through secao for its error handling: a failure is logged and counted
    // like any other section. On success it returns no bytes, so the document does not change, and
    // the name of the procedure comes out through nome.
    const bool lido = w.secao(QString(), erroDash, [&](int &) {
        const db::RowSet controle = PRC_AFV_CONTROLE_CUSTOMDASH(db, pda.empresa);
        nome = controle.value(0, u"NOME_PROC"_s).toString().trimmed();
        return QByteArray();
    });
    // The control read adds no log line of its own.
    if (lido)
        w.resultado().log.removeLast();
    // No procedure name means that no custom dashboard is set, and the section is left out
    // altogether instead of being sent empty.
    if (lido && !nome.isEmpty()) {
        SecaoXml dash{u"DashCustom"_s, u"DashCustom"_s, {}};
        // Builds fifteen columns, C01_DESC, C01_VLR and C01_ATIVO up to C05_ATIVO. The procedure
        // has to return all of them, as one missing column makes the section fail.
        for (int c = 1; c <= 5; ++c) {
            const QString n = u"C0%1_"_s.arg(c);
            dash.colunas << ColunaXml{n + u"DESC"_s, n + u"DESC"_s, u"S"_s}
                         << ColunaXml{n + u"VLR"_s, n + u"VLR"_s, u"I"_s}
                         << ColunaXml{n + u"ATIVO"_s, n + u"ATIVO"_s, u"S"_s};
        }
        w.tabela(u"Custom. DashBoard"_s, erroDash, dash,
                 [&] { return ExecutaDashboardPda(db, nome, pda.empresa, pda.idPda, pda.hoje); });
    }
    static const SecaoXml cores{u"ConfigHistVenda"_s,
                                u"ConfigHistVenda"_s,
                                {{u"COD_ITEM"_s, u"COD_ITEM"_s, u"T"_s},
                                 {u"TMP_INI"_s, u"TMP_INI"_s, u"T"_s},
                                 {u"TMP_FIM"_s, u"TMP_FIM"_s, u"T"_s},
                                 {u"COR"_s, u"COR"_s, u"S"_s}}};
    w.tabela(u"Config. Histórico Venda"_s, u"Erro na geração de Config. Histórico Venda"_s, cores,
             [&] { return PRC_AFVC_CONFIG_HISTVENDA_ITENS(db, pda.empresa); });
    const QString erroServ = u"Erro na geração de Serviços Extras (Agregados ao produto)"_s;
    static const SecaoXml servicos = todosI(
        u"ServAgreg"_s, {u"COD_SERV"_s, u"DESCRICAO"_s, u"TIPO_COBRANCA"_s, u"VLR_COBRANCA"_s},
        {u"DESCRICAO"_s});
    w.tabela(u"Serviços Extras (Agregados ao produto)"_s, erroServ, servicos,
             [&] { return PRC_TSERVICO(db, pda.empresa); });
    // No text columns are named, so both codes get kind "I".
    static const SecaoXml produtos = todosI(u"ServAgregProd"_s, {u"COD_SERV"_s, u"COD_PROD"_s});
    w.tabela(u"Produtos com Serviços Extras (Agregados)"_s, erroServ, produtos,
             [&] { return PRC_TSERVICO_PRODUTOS(db, pda.empresa); });
}

// ---------------------------------------------------------------- 15.–18.

void sincronizacao(Escrita &w, db::Database &db, const PdaParcialXml &p)
{
    w.secao(u"Sincronização Automática"_s, u"Erro na geração da Sincronização Programada"_s,
            [&](int &n) {
                const db::RowSet f = ConsultaSincAuto(db, p.pda.empresa, p.pda.idPda);
                n = int(f.size());
                return secaoDeLinhas(u"Sinc_Auto"_s, [&](EscritorXmlTexto &e) {
                    for (qsizetype i = 0; i < f.size(); ++i) {
                        e.abre(u"Sinc_Auto");
                        e.elemento(u"HORA_AUTO",
                                   FormataValorCampo(f.value(i, u"HORA_AUTO"_s), u"T"));
                        // The total is repeated on each row: three scheduled times give three
                        // rows, each with QTD_AUTO 3.
                        e.elemento(u"QTD_AUTO", QString::number(f.size()));
                        e.elemento(u"DIA_ULTSINC",
                                   FormataValorCampo(f.value(i, u"DIA_ULTSINC"_s), u"T"));
                        e.fecha(u"Sinc_Auto");
                    }
                });
            });
}

void configuracao(Escrita &w, db::Database &db, const PdaParcialXml &p)
{
    w.secao(u"Configurações"_s, u"Erro na geração das Configurações"_s, [&](int &n) {
        const db::RowSet f = ConsultaConfigPacoteXml(db, p.pda.empresa, p.pda.idPda);
        n = int(f.size());
        // The text is built inside the callback, so a login that cannot be opened costs this
        // section alone and is reported as its error.
        return TextoSecaoConfigXml(db, f, p.enviaConexaoBanco);
    });
}

void fim(Escrita &w, db::Database &db, const PdaParcialXml &p)
{
    w.secao(u"Configurações 2"_s, u"Erro na geração das Configurações 2"_s, [&](int &n) {
        const db::RowSet f = ConsultaConfigAfv(db, p.pda.empresa, p.pda.idPda);
        n = int(f.size());
        // Carries on the element numbers of the first configuration section, from CAMPO_71.
        return TextoSecaoConfig2Xml(f);
    });
    // ID_CARREGAMENTO is filled from the column ID_CARREGTO; the other elements have their
    // column's name.
    static const SecaoXml cargas{u"Pronta_Entrega"_s,
                                 u"Pronta_Entrega"_s,
                                 {{u"ID_CARREGAMENTO"_s, u"ID_CARREGTO"_s, u"I"_s},
                                  {u"COD_FIL"_s, u"COD_FIL"_s, u"I"_s},
                                  {u"DATA"_s, u"DATA"_s, u"D"_s},
                                  {u"DG"_s, u"DG"_s, u"D"_s}}};
    w.tabela(u"Pronta Entrega"_s, u"Erro na geração da Pronta Entrega"_s, cargas,
             [&] { return PRC_AFVC_CONS_PECARREGAMENTO(db, p.pda.empresa, p.pda.vendedor); });
}

QString abreSegredo(db::Database &db, const QVariant &guardado)
{
    const QString v = guardado.toString();
    // Values stored sealed are opened with the installation's secrets, and values stored plain are
    // passed on unchanged, so a register that holds both kinds still works.
    return SecretStore::isSealed(v) ? db::installationSecrets(db).open(v) : v;
}

} // namespace

QString TipoPesquisaClienteXml(const QVariant &tipoPesqCliente)
{
    const QString t = tipoPesqCliente.toString().trimmed();
    // "3" becomes "1", "4" becomes "0", and anything else, null included, becomes "2".
    return t == u"3"_s ? u"1"_s : t == u"4"_s ? u"0"_s : u"2"_s;
}

QByteArray TextoSecaoConfigXml(db::Database &db, const db::RowSet &f, bool enviaConexaoBanco)
{
    // Element n, 1 to 70: a column by its kind, or a fixed text.
    struct Campo {
        QString coluna;
        QString tipo;
    };
    // The order of this list is the format: the first entry becomes CAMPO_1 and the fortieth
    // CAMPO_40. An entry put in, removed or moved renumbers what follows, so a field without a
    // source keeps its place with a fixed value, as the twelfth does.
    const QList<Campo> campos{{u"USUARIO_PDA"_s, u"S"_s},
                              {u"SENHA_PDA"_s, u"S"_s},
                              {u"URL_WEBSERVICE1"_s, u"S"_s},
                              {u"URL_WEBSERVICE2"_s, u"S"_s},
                              {u"URL_WEBSERVICE3"_s, u"S"_s},
                              {u"ID_AUTENTICACAO_CLI"_s, u"I"_s},
                              {u"ALTCONDPAGTO"_s, u"S"_s},
                              {u"ALTVLRVENDA"_s, u"S"_s},
                              {u"HABLISTAPRECOPROD"_s, u"S"_s},
                              {u"DIRPDA"_s, u"S"_s},
                              {u"TIME_OUT"_s, u"I"_s},
                              {QString(), u"0"_s},
                              {u"HAB_VER_CRED_CLI"_s, u"S"_s},
                              {u"COD_LSTPRC"_s, u"S"_s},
                              {u"HAB_VLR_PADRAO_PROD"_s, u"S"_s},
                              {u"ALT_LSTPRC"_s, u"S"_s},
                              {u"HAB_VERBACOMERCIAL"_s, u"S"_s},
                              {u"VERBA_BONIFIC"_s, u"S"_s},
                              {u"SINC_AUTO"_s, u"S"_s},
                              {u"VLR_LIM_NEG_VB"_s, u"I"_s},
                              {u"HABTRCDEV"_s, u"S"_s},
                              {u"HAB_EXIBICAO_VBCOMERCIAL"_s, u"S"_s},
                              {u"HABVLRCOMPRA"_s, u"S"_s},
                              {u"TIPO_PESQ_CLIENTE"_s, u"C24"_s},
                              {u"HAB_BLOQ_VR_MIN"_s, u"S"_s},
                              {u"VR_MIN_BLOQUEIO"_s, u"I"_s},
                              {u"HAB_BLOQ_PRECOMAXIMO"_s, u"S"_s},
                              {u"TIPO_PESQ_PRODUTO"_s, u"I"_s},
                              {u"HAB_CX_VDR"_s, u"S"_s},
                              {u"HAB_SELECAO_FILIAL_ATEND"_s, u"S"_s},
                              {u"HAB_PROD_EXCLUSIVO"_s, u"S"_s},
                              {u"MODELO_CAPTA_PD"_s, u"S"_s},
                              {u"HAB_SINC_AUTO_PD_FECHTO"_s, u"S"_s},
                              {u"INTEGRACAO_DUAL"_s, u"S"_s},
                              {u"VERIF_PROD_DUPL_PDA"_s, u"S"_s},
                              {u"CONSIDERA_VERBA_COMERCIAL_AFV"_s, u"S"_s},
                              {u"BLOQ_UNID_PROD"_s, u"S"_s},
                              {u"COD_LSTPRC_REFERENCIA"_s, u"S"_s},
                              {u"BD_DATASOURCE"_s, u"BD"_s},
                              {u"BD_STRINGCONEXAO"_s, u"BD"_s}};
    EscritorXmlTexto e;
    e.abre(u"DataSetConfig");
    for (qsizetype i = 0; i < f.size(); ++i) {
        e.abre(u"Config");
        QStringList valores;
        for (const Campo &c : campos) {
            // An entry with an empty column name has no source, so it must not be looked up in the
            // row.
            const QVariant v = c.coluna.isEmpty() ? QVariant() : f.value(i, c.coluna);
            // "0", "C24" and "BD" are kinds known to this loop alone and have to be handled before
            // the last branch passes the kind to FormataValorCampo. "BD" fields stay in place but
            // empty when the connection is not to be sent. User and password are put in capitals
            // after formatting.
            if (c.tipo == u"0")
                valores << u"0"_s;
            else if (c.tipo == u"C24")
                valores << TipoPesquisaClienteXml(v);
            else if (c.tipo == u"BD")
                valores << (enviaConexaoBanco ? FormataValorCampo(v, u"S") : QString());
            else if (c.coluna == u"SENHA_PDA")
                // The login is opened here only, for this record.
                valores << FormataValorCampo(abreSegredo(db, v), u"S").toUpper();
            else if (c.coluna == u"USUARIO_PDA")
                valores << FormataValorCampo(v, u"S").toUpper();
            else
                valores << FormataValorCampo(v, c.tipo);
        }
        // The bounds of these loops state which elements they fill; the values do not use n. Here
        // 41 to 43 are empty, and 44 to 52 then get a fixed date.
        for (int n = 41; n <= 43; ++n)
            valores << QString();
        for (int n = 44; n <= 52; ++n)
            valores << u"1999-01-01"_s;
        // Elements 53 to 55.
        for (const QString &c :
             {u"COD_PAGTO_CONTRA_PARTIDA_CRED"_s, u"COD_PAGTO_BONIFIC"_s, u"HAB_METAS_VENDEDOR"_s})
            valores << FormataValorCampo(f.value(i, c), u"I");
        // Element 56, the one column after the first forty that is formatted as "S".
        valores << FormataValorCampo(f.value(i, u"HABILITA_RELATORIOS"_s), u"S");
        // Elements 57 to 61, followed by a fixed 0 as element 62.
        for (const QString &c : {u"HAB_ALT_PERC_COMISSAO_ITEMVDA"_s, u"HAB_ALT_PERC_DESC_ITEMVDA"_s,
                                 u"BLOQ_QTD_VDA_SUP_SALDO_EST"_s, u"COD_VEND"_s, u"QTDPEDFAT"_s})
            valores << FormataValorCampo(f.value(i, c), u"I");
        valores << u"0"_s;
        // Elements 63 to 66; the four zeros after them bring the record to 70.
        for (const QString &c : {u"PERC_MAX_VLRVENDA"_s, u"PERC_RETORNO_VENDAS"_s,
                                 u"PERC_VERBA_PADRAO"_s, u"HAB_BLOQ_MARGEM_MIN_LUCRO"_s})
            valores << FormataValorCampo(f.value(i, c), u"I");
        for (int n = 67; n <= 70; ++n)
            valores << u"0"_s;
        // The number comes from the position in the list, so the steps above must add exactly one
        // value for each element, empty ones included.
        for (qsizetype n = 0; n < valores.size(); ++n)
            e.elemento(u"CAMPO_%1"_s.arg(n + 1), valores[n]);
        e.fecha(u"Config");
    }
    e.fecha(u"DataSetConfig");
    return e.tomaTexto();
}

QByteArray TextoSecaoConfig2Xml(const db::RowSet &f)
{
    EscritorXmlTexto e;
    e.abre(u"DataSetConfig2");
    for (qsizetype i = 0; i < f.size(); ++i) {
        e.abre(u"Config2");
        // Writes 85 elements for each row, whether or not they have a source, so the numbering has
        // no gaps.
        for (int n = 71; n <= 155; ++n) {
            const QString nome = u"CAMPO_%1"_s.arg(n);
            QString valor;
            // In this section a column has the same name as its element. Just 71 to 78, 80 to 84,
            // 124 and 125 are read from the row; 126 to 151 get fixed values, and 79, 85 to 123
            // and 152 to 155 stay empty.
            if ((n >= 71 && n <= 78) || (n >= 80 && n <= 84))
                valor = FormataValorCampo(f.value(i, nome), u"S");
            else if (n == 124 || n == 125)
                valor = FormataValorCampo(f.value(i, nome), u"I");
            else if (n >= 126 && n <= 143)
                valor = u"0"_s;
            else if (n >= 144 && n <= 151)
                valor = u"1999-01-01"_s;
            e.elemento(nome, valor);
        }
        e.fecha(u"Config2");
    }
    e.fecha(u"DataSetConfig2");
    return e.tomaTexto();
}

PdaParcialXml LePdaParcialXml(db::Database &db, int empresa, const QString &idPda,
                              const QDate &hoje)
{
    PdaParcialXml p;
    p.pda = LePdaPacoteXml(db, empresa, idPda, hoje);
    // Uses the handheld id as LePdaPacoteXml returned it, not the argument, so both reads look for
    // the same key.
    QSqlQuery h = db.exec(u"SELECT HAB_SELECAO_FILIAL_ATEND, COD_FIL_ESTOQ, HABESTOQFIL,"
                          " HABPALMGERENTE FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                          {empresa, p.pda.idPda});
    // The values are read by position, so they must follow the order of the SELECT list. When no
    // row is found, the fields keep the defaults of PdaParcialXml; the next query works the same
    // way.
    if (h.next()) {
        p.habSelecaoFilialAtend = h.value(0).toString();
        p.codFilEstoq = h.value(1).toInt();
        p.habEstoqFil = h.value(2).toString();
        p.habPalmGerente = h.value(3).toString();
    }
    QSqlQuery c = db.exec(u"SELECT INTEGRACAO_DUAL, DESAB_CONF_PROM_CRIT_QTD,"
                          " CONSIDERA_VERBA_COMERCIAL_AFV FROM PDAS_CONFIG WHERE COD_EMP = ?"_s,
                          {empresa});
    if (c.next()) {
        p.integracaoDual = c.value(0).toString();
        p.desabConfPromCritQtd = c.value(1).toString();
        p.consideraVerbaComercialAfv = c.value(2).toString();
    }
    // A null type converts to 0, which makes verba write the daily lines.
    p.tipoCompVerba =
        db.scalar(u"SELECT TIPO_COMP_VERBA FROM VD_VBPARAM WHERE COD_EMP = ?"_s, {empresa}).toInt();
    // Read from this machine's settings and not from the database, so it can differ between
    // machines. A missing entry reads as empty and leaves the database connection out; just "S",
    // after trimming, sends it.
    p.enviaConexaoBanco = registryRead(chaveSistemaTarvo(), u"AfvEnviaConexaoBancoPda"_s)
                              .value_or(QVariant())
                              .toString()
                              .trimmed() == u"S"_s;
    return p;
}

ResultadoConjuntoParcialXml EscreveConjuntoParcialXml(db::Database &db, PacoteXml &pacote,
                                                      const PdaParcialXml &pda)
{
    ResultadoConjuntoParcialXml r;
    Escrita w(pacote, r);
    // The order of these calls is the order of the sections in the document. Their queries run one
    // after another as the sections are built, so nothing is read ahead.
    estoques(w, db, pda);
    listasECliente(w, db, pda);
    credito(w, db, pda);
    verba(w, db, pda);
    titulosETipos(w, db, pda);
    dashboardEServicos(w, db, pda);
    sincronizacao(w, db, pda);
    configuracao(w, db, pda);
    fim(w, db, pda);
    return r;
}

ResultadoConjuntoParcialXml EscreveConfiguracaoXml(db::Database &db, PacoteXml &pacote,
                                                   const PdaParcialXml &pda)
{
    // Starts from a fresh result, so its error count and log speak of the configuration section
    // alone.
    ResultadoConjuntoParcialXml r;
    Escrita w(pacote, r);
    configuracao(w, db, pda);
    return r;
}

} // namespace tarvo::salesforce

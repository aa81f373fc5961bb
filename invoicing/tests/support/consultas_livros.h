#pragma once

// The books and reports of the fixture's month as the tests open them: one set of filters,
// each routine given the ones it takes, and the routines listed by name for the tests that
// run them all.

#include "framework/db/row_set.h"
#include "invoicing/livros_fiscais.h"
#include "invoicing/relatorios_fiscais.h"
#include "invoicing/tests/support/livros_fiscais_fixture.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace tarvo::invoicing::testing::livros {

struct Filtro {
    int filial = 1; // 0: every branch
    QDate inicio = LivrosFixture::kInicio;
    QDate fim = LivrosFixture::kFim;
    std::optional<int> tipoData; // none: the branch's own
    QString cfop;                // empty or "0000": every CFOP
    int tipo = 0;                // the denied list's and the PIS/COFINS follow-up's choice
    QString todasFiliais;        // "S": the product balance of every branch
    QString saldo = QStringLiteral("T");
};

using Consulta = db::RowSet (*)(db::Database &, const Filtro &);

inline db::RowSet livroSaidas(db::Database &db, const Filtro &f)
{
    return SP_ERP_CONSRELLIVSAI(db, {.PCOD_EMP = 1,
                                     .PCOD_DIV = f.filial,
                                     .PDT_INI = f.inicio,
                                     .PDT_FIM = f.fim,
                                     .PTIPO_DATA = f.tipoData});
}

inline db::RowSet registroSaidas(db::Database &db, const Filtro &f)
{
    return SP_ERP_CONS_LIVRO_SAIDA(db, {.PCOD_EMP = 1,
                                        .PCOD_DIV = f.filial,
                                        .PDT_INI = f.inicio,
                                        .PDT_FIM = f.fim,
                                        .PCFOP = f.cfop,
                                        .PTIPO_DATA = f.tipoData});
}

inline db::RowSet sinteticoSaidas(db::Database &db, const Filtro &f)
{
    return SP_ERP_LIVRO_FISCAL_SAIDA_SINT(db, 1, f.filial, f.inicio, f.fim);
}

inline db::RowSet resumoCfopSaidas(db::Database &db, const Filtro &f)
{
    return SP_ERP_RESUMO_LIVRO_SAIDA_POR_COD_FISC(db, {.PCOD_EMP = 1,
                                                       .PCOD_DIV = f.filial,
                                                       .PDT_INI = f.inicio,
                                                       .PDT_FIM = f.fim,
                                                       .PTIPO_DATA = f.tipoData});
}

inline db::RowSet resumoUfSaidas(db::Database &db, const Filtro &f)
{
    return SP_ERP_RESUMO_LIVRO_SAIDA_POR_UF(db, {.PCOD_EMP = 1,
                                                 .PCOD_DIV = f.filial,
                                                 .PDT_INI = f.inicio,
                                                 .PDT_FIM = f.fim,
                                                 .PCFOP = f.cfop,
                                                 .PTIPO_DATA = f.tipoData});
}

inline db::RowSet livroEntradas(db::Database &db, const Filtro &f)
{
    return SP_ERP_CONSRELLIVENT(db, 1, f.filial, f.inicio, f.fim);
}

inline db::RowSet registroEntradas(db::Database &db, const Filtro &f)
{
    return SP_ERP_CONS_LIVRO_ENTRADA(db, {.PCOD_EMP = 1,
                                          .PCOD_DIV = f.filial,
                                          .PDT_INI = f.inicio,
                                          .PDT_FIM = f.fim,
                                          .PCFOP = f.cfop});
}

inline db::RowSet sinteticoEntradas(db::Database &db, const Filtro &f)
{
    return SP_ERP_LIVRO_FISCAL_ENTRADA_SINT(db, 1, f.filial, f.inicio, f.fim);
}

inline db::RowSet resumoCfopEntradas(db::Database &db, const Filtro &f)
{
    return SP_ERP_RESUMO_LIVRO_ENTRADA_POR_COD_FISC(db, 1, f.filial, f.inicio, f.fim);
}

inline db::RowSet resumoUfEntradas(db::Database &db, const Filtro &f)
{
    return SP_ERP_RESUMO_LIVRO_ENTRADA_POR_UF(db, 1, f.filial, f.inicio, f.fim);
}

inline db::RowSet sinteticoPorNfEntradas(db::Database &db, const Filtro &f)
{
    return SP_ERP_RESUMO_LIVRO_ENTRADA_SINT(db, 1, f.filial, f.inicio, f.fim);
}

inline db::RowSet relacaoProdutos(db::Database &db, const Filtro &f)
{
    return SP_ERP_CONSRELFISCAL_PRODUTOSPORDATA(db, {.PCOD_EMP = 1,
                                                     .PCOD_FIL = f.filial,
                                                     .PDT_INI = f.inicio,
                                                     .PDT_FIM = f.fim,
                                                     .PTODAS_FIL = f.todasFiliais,
                                                     .PSALDONEGAT = f.saldo,
                                                     .PTIPO_DATA = f.tipoData});
}

inline SP_ERP_CONSULTA_FATURAMENTO_Args familia(const Filtro &f)
{
    return {.PCOD_EMP = 1,
            .PCOD_DIV = f.filial,
            .PDT_INICIAL = f.inicio,
            .PDT_FINAL = f.fim,
            .PTIPO_DATA = f.tipoData};
}

inline db::RowSet faturamento(db::Database &db, const Filtro &f)
{
    return SP_ERP_CONSULTA_FATURAMENTO(db, familia(f));
}

inline db::RowSet canceladas(db::Database &db, const Filtro &f)
{
    return SP_ERP_CONSULTA_CANCELADAS(db, {.PCOD_EMP = 1,
                                           .PCOD_DIV = f.filial,
                                           .PTIPO_DATA = f.tipoData,
                                           .PDT_INICIAL = f.inicio,
                                           .PDT_FINAL = f.fim});
}

inline db::RowSet inutilizadas(db::Database &db, const Filtro &f)
{
    return SP_ERP_CONS_NF_INUTILIZADAS(db, familia(f));
}

inline db::RowSet denegadas(db::Database &db, const Filtro &f)
{
    return SP_ERP_CONSULTA_DENEGADAS(db, {.PCOD_EMP = 1,
                                          .PCOD_DIV = f.filial,
                                          .PDT_INICIAL = f.inicio,
                                          .PDT_FINAL = f.fim,
                                          .PTIPO = f.tipo,
                                          .PTIPO_DATA = f.tipoData});
}

inline db::RowSet produtosEmitidos(db::Database &db, const Filtro &f)
{
    return SP_ERP_CONSULTA_PRODUTOS_EMITIDOS(db, familia(f));
}

inline db::RowSet notasAliquotaIcms(db::Database &db, const Filtro &f)
{
    return SP_ERP_CONSULTA_NOTAS_ALIQ_ICMS(db, familia(f));
}

inline db::RowSet totaisAliquotaIcms(db::Database &db, const Filtro &f)
{
    return SP_ERP_CONSULTA_TOTAIS_NOTAS_ALIQ_ICMS(db, familia(f));
}

inline db::RowSet analiticoSaidas(db::Database &db, const Filtro &f)
{
    return SP_ERP_LISTAGEMANALITICA_SAIDAS(db, {.PCOD_EMP = 1,
                                                .PCOD_DIV = f.filial,
                                                .PDT_INI = f.inicio,
                                                .PDT_FIM = f.fim,
                                                .PTIPO_DATA = f.tipoData});
}

inline db::RowSet analiticoEntradas(db::Database &db, const Filtro &f)
{
    return SP_ERP_LISTAGEMANALITICA_ENTRADAS(db, 1, f.filial, f.inicio, f.fim);
}

inline db::RowSet pisCofins(db::Database &db, const Filtro &f)
{
    return SP_ERP_CONSPISCOFINS(db, {.PCOD_EMP = 1,
                                     .PCOD_DIV = f.filial,
                                     .PDATA_INI = f.inicio,
                                     .PDATA_FIM = f.fim,
                                     .PTIPO = f.tipo,
                                     .PTIPO_DATA = f.tipoData});
}

struct ConsultaNomeada {
    const char *rotina;
    Consulta abre;
};

// The exit books, for the tests that hold every one of them to the same rule.
inline const std::vector<ConsultaNomeada> &livrosSaidas()
{
    static const std::vector<ConsultaNomeada> todos = {
        {"SP_ERP_CONS_LIVRO_SAIDA", registroSaidas},
        {"SP_ERP_CONSRELLIVSAI", livroSaidas},
        {"SP_ERP_LIVRO_FISCAL_SAIDA_SINT", sinteticoSaidas},
        {"SP_ERP_RESUMO_LIVRO_SAIDA_POR_COD_FISC", resumoCfopSaidas},
        {"SP_ERP_RESUMO_LIVRO_SAIDA_POR_UF", resumoUfSaidas}};
    return todos;
}

} // namespace tarvo::invoicing::testing::livros

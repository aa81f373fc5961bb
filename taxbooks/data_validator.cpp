// The data validator's checks as one table per area, each check one statement over the
// company's rows, and the rebuild of the customers' addresses.
#include "taxbooks/data_validator.h"

#include "catalogue/fiscal_consistency.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/xlsx_writer.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace tarvo::taxbooks {

namespace {

QString u8(const char *text) { return QString::fromUtf8(text); }

constexpr const char *kUFs = "('AC', 'AL', 'AM', 'AP', 'BA', 'CE', 'DF', 'ES', 'GO', 'MA', 'MG',"
                             " 'MS', 'MT', 'PA', 'PB', 'PE', 'PI', 'PR', 'RJ', 'RN', 'RO', 'RR',"
                             " 'RS', 'SC', 'SE', 'SP', 'TO', 'EX')";

// One check: the table and column it reads, its critique, and the statement that lists the
// rows it finds (code and the field's content) for the company bound as its only value.
struct Verificacao {
    const char *tabela;
    const char *coluna;
    const char *critica;
    const char *sql; // "%1" stands for the states list
};

const std::vector<Verificacao> &verificacoes(AreaValidacao area)
{
    static const std::vector<Verificacao> clientes{
        {"TCLIENTES", "CNPJ", "CNPJ/CPF não informado",
         "SELECT COD_CLI, COALESCE(CNPJ, '') FROM TCLIENTES WHERE COD_EMP = ?"
         " AND COALESCE(TRIM(CNPJ), '') = ''"},
        {"TCLIENTES", "CNPJ", "CNPJ/CPF com quantidade de dígitos inválida",
         "SELECT COD_CLI, CNPJ FROM TCLIENTES WHERE COD_EMP = ? AND TRIM(CNPJ) <> ''"
         " AND LENGTH(TRIM(CNPJ)) NOT IN (11, 14)"},
        {"TCLIENTES", "UF", "UF inválida",
         "SELECT COD_CLI, COALESCE(UF, '') FROM TCLIENTES WHERE COD_EMP = ?"
         " AND COALESCE(UF, '') NOT IN %1"},
        {"TCLIENTES", "CEP", "CEP deve conter 8 dígitos",
         "SELECT COD_CLI, COALESCE(CEP, '') FROM TCLIENTES WHERE COD_EMP = ?"
         " AND LENGTH(COALESCE(TRIM(CEP), '')) <> 8"},
        {"TCLIENTES", "CIDADE", "Cidade não informada",
         "SELECT COD_CLI, '' FROM TCLIENTES WHERE COD_EMP = ? AND CIDADE IS NULL"},
        {"TCLIENTES", "ENDERECO", "Endereço não informado",
         "SELECT COD_CLI, COALESCE(ENDERECO, '') FROM TCLIENTES WHERE COD_EMP = ?"
         " AND COALESCE(TRIM(ENDERECO), '') = ''"},
    };
    static const std::vector<Verificacao> fornecedores{
        {"TFORNECEDOR", "CNPJ", "CNPJ/CPF não informado",
         "SELECT COD_FORN, COALESCE(CNPJ, '') FROM TFORNECEDOR WHERE COD_EMP = ?"
         " AND COALESCE(TRIM(CNPJ), '') = ''"},
        {"TFORNECEDOR", "UF", "UF inválida",
         "SELECT COD_FORN, COALESCE(UF, '') FROM TFORNECEDOR WHERE COD_EMP = ?"
         " AND COALESCE(UF, '') NOT IN %1"},
        {"TFORNECEDOR", "CEP", "CEP deve conter 8 dígitos",
         "SELECT COD_FORN, COALESCE(CEP, '') FROM TFORNECEDOR WHERE COD_EMP = ?"
         " AND LENGTH(COALESCE(TRIM(CEP), '')) <> 8"},
        {"TFORNECEDOR", "CIDADE", "Cidade não informada",
         "SELECT COD_FORN, '' FROM TFORNECEDOR WHERE COD_EMP = ? AND CIDADE IS NULL"},
        {"TFORNECEDOR_CONTATO", "FONE", "Contato do fornecedor sem telefone",
         "SELECT COD_FORN, COALESCE(NOME, '') FROM TFORNECEDOR_CONTATO WHERE COD_EMP = ?"
         " AND COALESCE(TRIM(FONE), '') = ''"},
    };
    static const std::vector<Verificacao> produtos{
        {"CE_PRODUTOS", "NBM", "NCM não informado",
         "SELECT COD_PROD, COALESCE(NBM, '') FROM CE_PRODUTOS WHERE COD_EMP = ?"
         " AND COALESCE(TRIM(NBM), '') = ''"},
        {"CE_PRODUTOS", "NBM", "NCM deve conter 8 dígitos",
         "SELECT COD_PROD, NBM FROM CE_PRODUTOS WHERE COD_EMP = ? AND TRIM(NBM) <> ''"
         " AND LENGTH(TRIM(NBM)) <> 8"},
        {"CE_PRODUTOS", "UNID", "Unidade não informada",
         "SELECT COD_PROD, COALESCE(UNID, '') FROM CE_PRODUTOS WHERE COD_EMP = ?"
         " AND COALESCE(TRIM(UNID), '') = ''"},
        {"CE_PRODUTOS", "DESCRICAO", "Descrição não informada",
         "SELECT COD_PROD, COALESCE(DESCRICAO, '') FROM CE_PRODUTOS WHERE COD_EMP = ?"
         " AND COALESCE(TRIM(DESCRICAO), '') = ''"},
    };
    static const std::vector<Verificacao> receber{
        {"CR_TITULO", "COD_CLI", "Título de cliente não cadastrado",
         "SELECT T.TITULO, CAST(T.COD_CLI AS VARCHAR(20)) FROM CR_TITULO T WHERE T.COD_EMP = ?"
         " AND NOT EXISTS (SELECT 1 FROM TCLIENTES C WHERE C.COD_EMP = T.COD_EMP"
         " AND C.COD_CLI = T.COD_CLI)"},
        {"CR_TITULO", "VALOR", "Título com valor zerado ou negativo",
         "SELECT TITULO, CAST(COALESCE(VALOR, 0) AS VARCHAR(20)) FROM CR_TITULO"
         " WHERE COD_EMP = ? AND COALESCE(VALOR, 0) <= 0"},
        {"CR_PARCELAS", "DT_VECTO", "Parcela sem data de vencimento",
         "SELECT TITULO, '' FROM CR_PARCELAS WHERE COD_EMP = ? AND DT_VECTO IS NULL"},
    };
    switch (area) {
    case AreaValidacao::Clientes: return clientes;
    case AreaValidacao::Fornecedores: return fornecedores;
    case AreaValidacao::Produtos: return produtos;
    case AreaValidacao::ContasReceber: break;
    }
    return receber;
}

} // namespace

QString NomeAreaValidacao(AreaValidacao area)
{
    switch (area) {
    case AreaValidacao::Clientes: return QStringLiteral("CLIENTES");
    case AreaValidacao::Fornecedores: return QStringLiteral("FORNECEDORES");
    case AreaValidacao::Produtos: return QStringLiteral("PRODUTOS");
    case AreaValidacao::ContasReceber: break;
    }
    return QStringLiteral("CONTAS A RECEBER");
}

QString TituloAreaValidacao(AreaValidacao area)
{
    switch (area) {
    case AreaValidacao::Clientes: return QStringLiteral("Clientes");
    case AreaValidacao::Fornecedores: return QStringLiteral("Fornecedores");
    case AreaValidacao::Produtos: return QStringLiteral("Produtos");
    case AreaValidacao::ContasReceber: break;
    }
    return QStringLiteral("Contas a Receber");
}

QString EntidadeAreaValidacao(AreaValidacao area)
{
    switch (area) {
    case AreaValidacao::Clientes: return QStringLiteral("CLIENTE");
    case AreaValidacao::Fornecedores: return QStringLiteral("FORNECEDOR");
    case AreaValidacao::Produtos: return QStringLiteral("PRODUTO");
    case AreaValidacao::ContasReceber: break;
    }
    return u8("TÍTULO");
}

QList<CriticaValidacao> ExecutaValidacao(db::Database &db, AreaValidacao area, int empresa)
{
    QList<CriticaValidacao> r;
    try {
        for (const Verificacao &v : verificacoes(area)) {
            QSqlQuery q = db.exec(QString::fromUtf8(v.sql).arg(QLatin1String(kUFs)), {empresa});
            while (q.next())
                r.append({q.value(0).toLongLong(), QString::fromLatin1(v.tabela),
                          q.value(1).toString(), QString::fromUtf8(v.critica),
                          QString::fromLatin1(v.coluna)});
        }
    } catch (const std::exception &e) {
        throw Error(u8("ERRO ao realizar validação de consistência nos dados de ") +
                    NomeAreaValidacao(area) + u8("!\nMsg.Original: ") + db::originalMessage(e));
    }
    std::stable_sort(r.begin(), r.end(), [](const CriticaValidacao &a, const CriticaValidacao &b) {
        return a.codigo < b.codigo;
    });
    return r;
}

QList<CriticaValidacao> CatalogoValidacoes(AreaValidacao area)
{
    QList<CriticaValidacao> r;
    for (const Verificacao &v : verificacoes(area))
        r.append({0, QString::fromLatin1(v.tabela), QString(), QString::fromUtf8(v.critica),
                  QString::fromLatin1(v.coluna)});
    return r;
}

QString TextoResultadoValidacao(const QString &area, int encontradas)
{
    if (encontradas == 0)
        return u8("Sucesso! Não foi encontrada NENHUMA inconsistência nos dados de ") + area +
               QStringLiteral("!");
    if (encontradas == 1)
        return u8("Foi encontrada 1 inconsistência nos dados de ") + area + QStringLiteral("!");
    return u8("Foram encontradas %1 inconsistências nos dados de ").arg(encontradas) + area +
           QStringLiteral("!");
}

QStringList CriticasDistintas(const QList<CriticaValidacao> &criticas)
{
    QSet<QString> vistas;
    QStringList r;
    for (const CriticaValidacao &c : criticas)
        if (!vistas.contains(c.critica)) {
            vistas.insert(c.critica);
            r << c.critica;
        }
    std::sort(r.begin(), r.end());
    return r;
}

QList<CriticaValidacao> FiltraCriticas(const QList<CriticaValidacao> &criticas,
                                       const QStringList &escolhidas)
{
    if (escolhidas.isEmpty() || escolhidas == QStringList{QStringLiteral("TODAS")})
        return criticas;
    // An exact match on the critique's text: a quote inside one is just a character.
    const QSet<QString> filtro(escolhidas.cbegin(), escolhidas.cend());
    QList<CriticaValidacao> r;
    for (const CriticaValidacao &c : criticas)
        if (filtro.contains(c.critica))
            r << c;
    return r;
}

void ExportaValidacao(AreaValidacao area, const QList<CriticaValidacao> &criticas,
                      const QString &arquivo)
{
    XlsxWriter planilha(QStringLiteral("Validador - ") + TituloAreaValidacao(area));
    const QStringList cabecalho{EntidadeAreaValidacao(area), QStringLiteral("CAMPO"),
                                QStringLiteral("TABELA"), u8("CRÍTICA")};
    for (int c = 0; c < cabecalho.size(); ++c)
        planilha.set(1, c + 1, cabecalho[c], true);
    int linha = 2;
    for (const CriticaValidacao &c : criticas) {
        planilha.set(linha, 1, QString::number(c.codigo));
        planilha.set(linha, 2, c.campo);
        planilha.set(linha, 3, c.tabela);
        planilha.set(linha, 4, c.critica);
        ++linha;
    }
    try {
        planilha.save(arquivo);
    } catch (const std::exception &e) {
        throw Error(u8("ERRO ao exportar validação de ") + TituloAreaValidacao(area) +
                    u8(" para Excel!\nMsg.Original: ") + errorMessage(e));
    }
}

QStringList ColunasConsistenciaFiscal()
{
    return {QStringLiteral("COD_PROD"),     QStringLiteral("IMPOSTO"),
            QStringLiteral("CRITICA"),      QStringLiteral("TIPO"),
            QStringLiteral("CFOP"),         QStringLiteral("UF"),
            QStringLiteral("ALIQ_ICMS"),    QStringLiteral("RED_BASE_ICMS"),
            QStringLiteral("COD_FISCAL"),   QStringLiteral("DESCRICAO_FIS"),
            QStringLiteral("CST_ICMS"),     QStringLiteral("CFOP_AUX"),
            QStringLiteral("MVA"),          QStringLiteral("ALIQ_ICMS_ST"),
            QStringLiteral("PERC_DIFERIMENTO"), QStringLiteral("CST_PIS"),
            QStringLiteral("ALIQ_PIS"),     QStringLiteral("CST_COFINS"),
            QStringLiteral("ALIQ_COFINS"),  QStringLiteral("CST_IPI"),
            QStringLiteral("ALIQ_IPI"),     QStringLiteral("UNID_TRIB"),
            QStringLiteral("QTD_TRIB"),     QStringLiteral("VR_PAUTA"),
            QStringLiteral("NBM"),          QStringLiteral("TIPO_ITEM"),
            QStringLiteral("INVENTARIO")};
}

QList<ConsistenciaFiscal> ExecutaConsistenciaFiscal(db::Database &db, int empresa)
{
    db::RowSet rows;
    try {
        rows = catalogue::PRC_ERP_CONSISTENCIA_TRIB(db, {.PCOD_EMP = empresa, .PSITUACAO = 2});
    } catch (const std::exception &e) {
        throw Error(u8("ERRO ao realizar validação de consistência nos dados de CONSISTÊNCIA "
                       "FISCAL!\nMsg.Original: ") +
                    db::originalMessage(e));
    }
    QStringList campos = ColunasConsistenciaFiscal();
    campos.removeAll(QStringLiteral("CRITICA"));
    QList<ConsistenciaFiscal> r;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        ConsistenciaFiscal c;
        for (const QString &campo : campos)
            c.campos.insert(campo, rows.value(i, campo));
        for (const char *coluna : {"CRITICA_PIS_COFINS", "CRITICA_IPI", "CRITICA_ICMS",
                                   "CRITICA_INVENTARIO", "CRITICA_NCM"}) {
            const QString t = rows.value(i, QLatin1String(coluna)).toString();
            if (!t.trimmed().isEmpty()) {
                c.critica = t;
                break;
            }
        }
        c.campos.insert(QStringLiteral("CRITICA"), c.critica);
        r << c;
    }
    return r;
}

QList<VerificacaoFiscal> CatalogoConsistenciaFiscal(db::Database &db, int empresa)
{
    QList<VerificacaoFiscal> r;
    try {
        const db::RowSet rows = catalogue::PRC_ERP_CONSISTENCIA_TRIB(
            db, {.PCOD_EMP = empresa, .PSITUACAO = 2, .PTIPO = 1});
        for (qsizetype i = 0; i < rows.size(); ++i)
            r.append({rows.value(i, QStringLiteral("IMPOSTO")).toString(),
                      rows.value(i, QStringLiteral("CRITICA")).toString()});
    } catch (const std::exception &e) {
        throw Error(u8("ERRO ao pesquisar validações de Consistência Fiscal!\nMsg.Original: ") +
                    db::originalMessage(e));
    }
    return r;
}

QString TextoResultadoConsistenciaFiscal(int encontradas)
{
    if (encontradas == 0)
        return u8("Sucesso! Não foi encontrada NENHUMA inconsistência fiscal!");
    if (encontradas == 1)
        return u8("Foi encontrada 1 inconsistência fiscal!");
    return u8("Foram encontradas %1 inconsistências fiscais!").arg(encontradas);
}

void ExportaConsistenciaFiscal(const QList<ConsistenciaFiscal> &linhas, const QString &arquivo)
{
    XlsxWriter planilha(u8("Validador - Consistência Fiscal"));
    const QStringList titulos{
        u8("PRODUTO"),      u8("IMPOSTO CRITICADO"), u8("CRÍTICA"),      u8("TIPO"),
        u8("CFOP"),         u8("UF"),                u8("ALIQ ICMS"),    u8("RED BC ICMS"),
        u8("COD TEXTO"),    u8("TEXTO FISCAL"),      u8("CST ICMS"),     u8("CFOP AUX"),
        u8("% MVA"),        u8("ALIQ ICMS ST"),      u8("% DIFERIMENTO"), u8("CST PIS"),
        u8("ALIQ PIS"),     u8("CST COFINS"),        u8("ALIQ COFINS"),  u8("CST IPI"),
        u8("ALIQ IPI"),     u8("UNID TRIB"),         u8("FATOR QTD TRIB"), u8("VR PAUTA IPI"),
        u8("NCM"),          u8("TIPO DO ITEM"),      u8("CONTA DO INVENTÁRIO")};
    const QStringList colunas = ColunasConsistenciaFiscal();
    for (int c = 0; c < titulos.size(); ++c)
        planilha.set(1, c + 1, titulos[c], true);
    for (int l = 0; l < linhas.size(); ++l)
        for (int c = 0; c < colunas.size(); ++c)
            planilha.set(l + 2, c + 1, linhas[l].campos.value(colunas[c]).toString());
    try {
        planilha.save(arquivo);
    } catch (const std::exception &e) {
        throw Error(u8("ERRO ao exportar a consistência fiscal para Excel!\nMsg.Original: ") +
                    errorMessage(e));
    }
}

void RecriaEnderecosClientes(db::Database &db, int empresa, int usuario)
{
    app::exigeAdministrador(db, empresa, usuario);
    db::Transaction tx(db);
    try {
        db.exec(QStringLiteral("DELETE FROM TCLIENTES_ENDERECOS WHERE COD_EMP = ?"), {empresa});
    } catch (const std::exception &e) {
        throw Error(u8("ERRO ao remover os dados da tabela TCLIENTES_ENDERECOS!\nMsg.Original: ") +
                    db::originalMessage(e));
    }
    try {
        // 1 the delivery address, 2 the billing one, both the customer's defaults.
        for (const auto *tipo : {"E", "C"})
            db.exec(QStringLiteral(
                        "INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, APELIDO,"
                        " ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CEP, UF, COD_CID, TIPO, PADRAO, ATIVO)"
                        " SELECT COD_EMP, COD_CLI, ?, ?, SUBSTR(ENDERECO, 1, 100),"
                        " SUBSTR(NUMERO, 1, 6), SUBSTR(COMPLEMENTO, 1, 60), SUBSTR(BAIRRO, 1, 40),"
                        " SUBSTR(CEP, 1, 8), SUBSTR(UF, 1, 2), CIDADE, ?, 'S', 'S' FROM TCLIENTES"
                        " WHERE COD_EMP = ?"),
                    {QLatin1String(tipo) == QLatin1String("E") ? 1 : 2,
                     QLatin1String(tipo) == QLatin1String("E") ? QStringLiteral("ENTREGA")
                                                               : QStringLiteral("COBRANCA"),
                     QString::fromLatin1(tipo), empresa});
    } catch (const std::exception &e) {
        throw Error(u8("ERRO ao criar registros na tabela TCLIENTES_ENDERECOS!\nMsg.Original: ") +
                    db::originalMessage(e));
    }
    tx.commit();
}

} // namespace tarvo::taxbooks

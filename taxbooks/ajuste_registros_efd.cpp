#include "taxbooks/ajuste_registros_efd.h"

#include "framework/app/audit_log.h"
#include "framework/app/job_runner.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/schema.h"
#include "framework/db/stored_select.h"
#include "framework/db/transaction.h"
#include "invoicing/tax_engine.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace tarvo::taxbooks {

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kSistema = u8("Obrigações Acessórias");
const QString kRotina = QStringLiteral("Ajuste de Registros");
const QString kUnidade = QStringLiteral("UF_frmAjusteRegistrosEFDPISCOFINS");

// --- Saved commands.

// "SELECT <columns> FROM <table> [WHERE … | ORDER BY …]": the one table a plain select reads.
QString tabelaUnica(const QString &sql)
{
    static const QRegularExpression forma(
        QStringLiteral("^\\s*SELECT\\s+([A-Z0-9_,\\s*]+?)\\s+FROM\\s+([A-Z_][A-Z0-9_]*)"
                       "(\\s+(WHERE|ORDER\\s+BY)\\b.*)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression outraTabela(QStringLiteral("\\b(JOIN|UNION|FROM|SELECT)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forma.match(sql);
    if (!m.hasMatch() || m.captured(3).contains(outraTabela))
        return QString();
    return m.captured(2).toUpper();
}

void chaveEditavel(ComandoAjuste &comando, const QString &sql)
{
    const QString tabela = tabelaUnica(sql);
    const db::TableDef *def = tabela.isEmpty() ? nullptr : db::findTable(tabela);
    if (!def || def->primaryKey.isEmpty())
        return;
    for (const QString &c : comando.linhas.columns)
        if (!def->column(c))
            return;
    for (const QString &k : def->primaryKey)
        if (comando.linhas.columnIndex(k) < 0)
            return;
    comando.tabela = def->name;
    comando.chave = def->primaryKey;
}

QString imagem(const QStringList &colunas, const QVariantList &valores)
{
    QString texto;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        if (!app::colunaSecreta(colunas[i]))
            texto +=
                colunas[i] + QStringLiteral(": ") + valores.value(i).toString() + QLatin1Char('|');
    return texto;
}

QString condicaoChave(const ComandoAjuste &comando, const QVariantList &linha, QVariantList &params)
{
    QStringList partes;
    for (const QString &k : comando.chave) {
        partes << k + QStringLiteral(" = ?");
        params << linha.value(comando.linhas.columnIndex(k));
    }
    return partes.join(QStringLiteral(" AND "));
}

void exigeColunas(const ComandoAjuste &comando, const QVariantList &linha)
{
    if (!comando.editavel())
        throw Error(u8("O resultado deste comando não pode ser alterado: ele deve ler uma só "
                       "tabela com a sua chave."));
    if (linha.size() != comando.linhas.columns.size())
        throw Error(u8("A linha não tem as colunas do resultado do comando."));
}

void exigeUmaLinha(int linhas)
{
    if (linhas != 1)
        throw Error(u8("O registro não foi encontrado pela sua chave; pesquise novamente."));
}

// --- Clauses.

// Columns of the entry header a clause may name.
const QStringList kColunasClausula{QStringLiteral("LANC"),
                                   QStringLiteral("DOC"),
                                   QStringLiteral("SERIE"),
                                   QStringLiteral("COD_FORN"),
                                   QStringLiteral("CFOP"),
                                   QStringLiteral("DATA"),
                                   QStringLiteral("DT_EMISSAO"),
                                   QStringLiteral("DT_SAIDA"),
                                   QStringLiteral("CPG"),
                                   QStringLiteral("LOTE"),
                                   QStringLiteral("ESPECIE"),
                                   QStringLiteral("MODELO"),
                                   QStringLiteral("COD_PEDIDO"),
                                   QStringLiteral("EMITENTE"),
                                   QStringLiteral("CHAVE_FISCAL_ELETRONICA")};

QVariant valorClausula(const QString &coluna, const QString &texto)
{
    const db::ColumnDef *def = db::findTable(QStringLiteral("CE_MOVIM"))->column(coluna);
    const QString tipo = def ? def->type.toUpper() : QString();
    const bool citado = texto.startsWith(QLatin1Char('\''));
    const QString bruto =
        citado ? texto.mid(1, texto.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"))
               : texto;
    const auto invalido = [&coluna, &texto]() {
        return Error(u8("valor %1 não serve para a coluna %2").arg(texto, coluna));
    };
    if (tipo.startsWith(QLatin1String("INTEGER"))) {
        bool ok = false;
        const qlonglong n = bruto.toLongLong(&ok);
        if (!ok)
            throw invalido();
        return n;
    }
    if (tipo.startsWith(QLatin1String("TIMESTAMP"))) {
        QDate d = QDate::fromString(bruto, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            d = QDate::fromString(bruto, QStringLiteral("dd/MM/yyyy"));
        if (!citado || !d.isValid())
            throw invalido();
        return QDateTime(d, QTime(0, 0));
    }
    return bruto;
}

// --- Recalculation.

struct TotaisDocumento {
    qint64 produtos = 0, baseIcms = 0, icms = 0, ipi = 0, baseSt = 0, st = 0;
};

} // namespace

QStringList NomesComandosAjuste(db::Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT NOME_AMIG FROM AP_SPED ORDER BY NOME_AMIG"));
    QStringList nomes;
    while (q.next())
        nomes << q.value(0).toString();
    return nomes;
}

ComandoAjuste ExecutaComandoAjuste(db::Database &db, const QString &nome)
{
    const QVariant texto =
        db.scalar(QStringLiteral("SELECT INS_SQL FROM AP_SPED WHERE NOME_AMIG = ?"), {nome});
    if (texto.isNull() || texto.toString().trimmed().isEmpty())
        throw Error(u8("Comando \"%1\" sem instrução SQL cadastrada.").arg(nome));
    ComandoAjuste comando;
    comando.linhas = db::runStoredSelect(db, texto.toString(), {}, 10000);
    chaveEditavel(comando, texto.toString());
    return comando;
}

void GravaLinhaAjuste(db::Database &db, const OperadorAjuste &operador,
                      const ComandoAjuste &comando, const QVariantList &antes,
                      const QVariantList &depois)
{
    exigeColunas(comando, depois);
    const bool inclui = antes.isEmpty();
    if (!inclui)
        exigeColunas(comando, antes);
    app::exigeDireitoRotina(db, operador.empresa, operador.usuario, kSistema, kRotina,
                            inclui ? app::Direito::Incluir : app::Direito::Alterar);
    const QStringList &colunas = comando.linhas.columns;
    QVariantList params;
    QString sql;
    if (inclui) {
        QStringList marcas;
        for (qsizetype i = 0; i < colunas.size(); ++i)
            marcas << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO ") + comando.tabela + QStringLiteral(" (") +
              colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
              marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
        params = depois;
    } else {
        QStringList sets;
        for (qsizetype i = 0; i < colunas.size(); ++i)
            if (antes[i] != depois[i] || antes[i].isNull() != depois[i].isNull()) {
                sets << colunas[i] + QStringLiteral(" = ?");
                params << depois[i];
            }
        if (sets.isEmpty())
            return;
        sql = QStringLiteral("UPDATE ") + comando.tabela + QStringLiteral(" SET ") +
              sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
              condicaoChave(comando, antes, params);
    }
    db::Transaction tx(db);
    const int linhas = db.write(sql, params);
    if (!inclui)
        exigeUmaLinha(linhas);
    app::GravaLogTabela(db, kUnidade, comando.tabela, operador.nomeUsuario,
                        QStringLiteral("SALVAR"), db.serverDateTime(),
                        inclui ? QString() : imagem(colunas, antes), imagem(colunas, depois));
    tx.commit();
}

void ExcluiLinhaAjuste(db::Database &db, const OperadorAjuste &operador,
                       const ComandoAjuste &comando, const QVariantList &linha)
{
    exigeColunas(comando, linha);
    app::exigeDireitoRotina(db, operador.empresa, operador.usuario, kSistema, kRotina,
                            app::Direito::Excluir);
    QVariantList params;
    const QString sql = QStringLiteral("DELETE FROM ") + comando.tabela +
                        QStringLiteral(" WHERE ") + condicaoChave(comando, linha, params);
    db::Transaction tx(db);
    exigeUmaLinha(db.write(sql, params));
    app::GravaLogTabela(db, kUnidade, comando.tabela, operador.nomeUsuario,
                        QStringLiteral("EXCLUIR"), db.serverDateTime(),
                        imagem(comando.linhas.columns, linha), QString());
    tx.commit();
}

ClausulasRecalculo LeClausulasRecalculo(const QString &texto)
{
    static const QString valor = QStringLiteral("(?:'(?:[^']|'')*'|-?[0-9]+(?:\\.[0-9]+)?)");
    static const QRegularExpression clausula(
        QStringLiteral("\\s*AND\\s+([A-Z_][A-Z0-9_]*)\\s*(<>|<=|>=|=|<|>|LIKE\\b|IN\\b)\\s*"
                       "(\\(\\s*%1(?:\\s*,\\s*%1)*\\s*\\)|%1)")
            .arg(valor),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression umValor(valor);
    ClausulasRecalculo c;
    qsizetype pos = 0;
    while (pos < texto.size() && !texto.mid(pos).trimmed().isEmpty()) {
        const QRegularExpressionMatch m =
            clausula.match(texto, pos, QRegularExpression::NormalMatch,
                           QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            throw Error(u8("cláusula não permitida: %1; use AND <coluna> <operador> <valor>")
                            .arg(texto.mid(pos).trimmed()));
        const QString coluna = m.captured(1).toUpper();
        if (!kColunasClausula.contains(coluna))
            throw Error(u8("coluna não permitida nas cláusulas: %1").arg(coluna));
        const QString op = m.captured(2).toUpper();
        const QString valores = m.captured(3);
        const bool lista = valores.startsWith(QLatin1Char('('));
        if (lista != (op == QLatin1String("IN")))
            throw Error(u8("operador %1 com valor %2").arg(op, valores));
        QStringList marcas;
        auto it = umValor.globalMatch(lista ? valores.mid(1, valores.size() - 2) : valores);
        while (it.hasNext()) {
            c.valores << valorClausula(coluna, it.next().captured(0));
            marcas << QStringLiteral("?");
        }
        c.sql += QStringLiteral(" AND M.") + coluna + QLatin1Char(' ') + op + QLatin1Char(' ') +
                 (lista ? QLatin1Char('(') + marcas.join(QStringLiteral(", ")) + QLatin1Char(')')
                        : marcas.value(0));
        pos = m.capturedEnd(0);
    }
    return c;
}

QString MensagemErroClausulas(const QString &motivo)
{
    return u8("Erro executar instrução SQL, favor conferir as cláusulas inseridas! Msg Org: ") +
           motivo;
}

QList<qint64> DocumentosRecalculoST(db::Database &db, int empresa, int filial, const QDate &inicio,
                                    const QDate &fim, const ClausulasRecalculo &clausulas)
{
    const QString sql =
        QStringLiteral("SELECT M.LANC FROM CE_MOVIM M WHERE M.COD_EMP = ? AND M.COD_DIV = ?"
                       " AND M.DATA >= ? AND M.DATA < ? AND M.FISCAL = 'S' AND M.TIPO = '1'"
                       " AND M.LANC IN (SELECT I.LANC FROM CE_MOVIM_ITEM I"
                       " WHERE I.COD_EMP = M.COD_EMP AND I.ST_PERC_MVA > 0"
                       " AND (I.VR_ICMS_ST IS NULL OR I.VR_ICMS_ST = 0))") +
        clausulas.sql + QStringLiteral(" ORDER BY M.LANC");
    QVariantList params{empresa, filial, QDateTime(inicio, QTime(0, 0)),
                        QDateTime(fim.addDays(1), QTime(0, 0))};
    params += clausulas.valores;
    QSqlQuery q = db.exec(sql, params);
    QList<qint64> lancs;
    while (q.next())
        lancs << q.value(0).toLongLong();
    return lancs;
}

void RecalculaDocumentoST(db::Database &db, int empresa, qint64 lanc)
{
    using namespace invoicing;
    db::Transaction tx(db);
    db::lockRows(db, QStringLiteral("SELECT LANC FROM CE_MOVIM WHERE COD_EMP = ? AND LANC = ?"),
                 {empresa, lanc});
    QSqlQuery itens =
        db.exec(QStringLiteral("SELECT ITEM, VR_TOTAL, ICMS, RED_BASE_ICMS, VLR_IPI, ST_PERC_MVA,"
                               " ST_ALIQ_ICMS_INTERNA, ST_RED_BC_OPER_PROP, CST FROM CE_MOVIM_ITEM"
                               " WHERE COD_EMP = ? AND LANC = ? ORDER BY ITEM"),
                {empresa, lanc});
    const db::RowSet linhas = db::RowSet::fromQuery(itens);
    TotaisDocumento tot;
    const QString atualizaItem =
        QStringLiteral("UPDATE CE_MOVIM_ITEM SET BC_ICMS_ST = ?, VR_ICMS_ST = ?"
                       " WHERE COD_EMP = ? AND LANC = ? AND ITEM = ?");
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const auto num = [&linhas, i](const char *coluna) {
            return linhas.value(i, QString::fromLatin1(coluna)).toDouble();
        };
        LinhaFiscal l;
        l.cst = linhas.value(i, QStringLiteral("CST")).toString();
        l.valor = l.valorBruto = num("VR_TOTAL");
        l.aliqIcms = num("ICMS");
        l.redBcIcms = num("RED_BASE_ICMS");
        l.mva = num("ST_PERC_MVA");
        l.aliqSt = num("ST_ALIQ_ICMS_INTERNA");
        l.redBcOperacaoPropria = num("ST_RED_BC_OPER_PROP");
        TributosLinha t;
        t.vrIpi = num("VLR_IPI");
        CalculaICMSProprioLinha(l, PerfilRecalculoSTEntrada, t);
        CalculaICMSSTLinha(l, PerfilRecalculoSTEntrada, t);
        db.exec(atualizaItem,
                {t.bcSt, t.vrSt, empresa, lanc, linhas.value(i, QStringLiteral("ITEM"))});
        tot.produtos += EmCentavos(l.valor);
        tot.baseIcms += EmCentavos(t.bcIcms);
        tot.icms += EmCentavos(t.vrIcms);
        tot.ipi += EmCentavos(t.vrIpi);
        tot.baseSt += EmCentavos(t.bcSt);
        tot.st += EmCentavos(t.vrSt);
    }
    const auto reais = [](qint64 centavos) { return double(centavos) / 100; };
    db.exec(QStringLiteral("UPDATE CE_MOVIM SET VR_PRODUTOS = ?, BC_ICMS = ?, VR_ICMS = ?,"
                           " VLR_TOT_IPI = ?, VLR_TOT_PRODUTOS = ?, ST_BASE_ICMS = ?,"
                           " ST_VR_ICMS = ? WHERE COD_EMP = ? AND LANC = ?"),
            {reais(tot.produtos + tot.st + tot.ipi), reais(tot.baseIcms), reais(tot.icms),
             reais(tot.ipi), reais(tot.produtos), reais(tot.baseSt), reais(tot.st), empresa, lanc});
    tx.commit();
}

ResultadoRecalculoST RecalculaST(db::Database &db, const OperadorAjuste &operador, int filial,
                                 const QDate &inicio, const QDate &fim, const QString &clausulas,
                                 jobs::JobControl &controle)
{
    app::exigeDireitoRotina(db, operador.empresa, operador.usuario, kSistema, kRotina,
                            app::Direito::Alterar);
    QList<qint64> lancs;
    try {
        lancs = DocumentosRecalculoST(db, operador.empresa, filial, inicio, fim,
                                      LeClausulasRecalculo(clausulas));
    } catch (const std::exception &e) {
        throw Error(MensagemErroClausulas(db::originalMessage(e)));
    }
    ResultadoRecalculoST resultado;
    controle.setMaximum(int(lancs.size()));
    for (const qint64 lanc : lancs) {
        controle.checkCancel();
        controle.setStatus(u8("Aguarde, recalculando lançamentos de entrada..."));
        RecalculaDocumentoST(db, operador.empresa, lanc);
        ++resultado.documentos;
        controle.advance();
    }
    return resultado;
}

} // namespace tarvo::taxbooks

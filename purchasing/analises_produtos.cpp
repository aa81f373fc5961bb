#include "purchasing/analises_produtos.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"
#include "framework/report/analysis_store.h"
#include "purchasing/stock_report_params.h"

#include <QSqlQuery>

namespace tarvo::purchasing {

namespace {

QString sn(bool on)
{
    return on ? QStringLiteral("S") : QStringLiteral("N");
}

QString original(const std::exception &e)
{
    return QStringLiteral("\rMsg.Original: ") + QString::fromUtf8(e.what());
}

void gravaItens(db::Database &db, int empresa, int codigo,
                const QList<report::PivotLayoutRow> &itens)
{
    for (const report::PivotLayoutRow &item : itens)
        PRC_ERP_INSERE_CE_ANALISES_PRODUTOS_ITENS(db, {.PCOD_EMP = empresa,
                                                       .PCOD_ANALISE = codigo,
                                                       .PITEM_INDEX = item.itemIndex,
                                                       .PCAMPO = item.id,
                                                       .PAREA = item.area,
                                                       .PAREA_INDEX = item.areaIndex});
}

// A step of a write: its failure comes back as the message of the step.
struct Falha {
    QString mensagem;
};

template <class Step> void passo(const QString &mensagem, Step &&step)
{
    try {
        step();
    } catch (const std::exception &e) {
        throw Falha{mensagem + original(e)};
    }
}

} // namespace

QString SituacaoAnalise(int indice)
{
    return indice == 1 ? QStringLiteral("N") : indice == 2 ? QStringLiteral("T") : QStringLiteral("S");
}

bool VerificaAdministradorAnalises(db::Database &db, int empresa, int usuario)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TUSUARIOS_MENU U JOIN TMENU M ON "
                                    "M.SISTEMA = U.SISTEMA AND M.MENU = U.MENU AND M.ITEM = "
                                    "U.ITEM WHERE U.COD_EMPRESA = ? AND U.COD_USER = ? AND "
                                    "U.SISTEMA = ? AND U.MENU = ? AND U.ITEM = ? AND M.PRODUTO = ?"),
                     {empresa, usuario, QStringLiteral("Estoques"), 12, 2, 1})
               .toInt() > 0;
}

QList<AnaliseProdutos> AnalisesSalvas(db::Database &db, int empresa, int usuario)
{
    QList<AnaliseProdutos> out;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT A.COD_ANALISE, A.DESCRICAO, A.FILTRO_SITUACAO_PRODUTOS, "
                       "A.FILTRO_EXIBE_TRIB_DET, A.FILTRO_EXIBE_DADOS_FILIAL, "
                       "A.FILTRO_EXIBE_MULTI_UNID FROM CE_ANALISES_PRODUTOS A WHERE A.COD_EMP = ? "
                       "AND A.ATIVO = 'S' AND EXISTS (SELECT 1 FROM CE_ANALISES_PRODUTOS_USUARIOS "
                       "U WHERE U.COD_EMP = A.COD_EMP AND U.COD_ANALISE = A.COD_ANALISE AND "
                       "U.COD_USER = ?) ORDER BY A.DESCRICAO, A.COD_ANALISE"),
        {empresa, usuario});
    while (q.next()) {
        AnaliseProdutos a;
        a.codigo = q.value(0).toInt();
        a.descricao = q.value(1).toString().trimmed();
        a.situacao = std::clamp(q.value(2).toInt(), 0, 2);
        a.tributacaoDetalhada = q.value(3).toString().trimmed() == QLatin1String("S");
        a.dadosFilial = q.value(4).toString().trimmed() == QLatin1String("S");
        a.multiplasUnidades = q.value(5).toString().trimmed() == QLatin1String("S");
        out.append(a);
    }
    return out;
}

QList<report::PivotLayoutRow> ItensAnalise(db::Database &db, int empresa, int codigo)
{
    return report::ReadAnalysisLayout(db, report::AnalysisFamily::Products, empresa, codigo);
}

ResultadoAnalise AdicionaAnalise(db::Database &db, int empresa, const NovaAnaliseProdutos &nova)
{
    ResultadoAnalise out;
    try {
        std::unique_ptr<db::Transaction> tx;
        passo(QStringLiteral("Erro ao iniciar transação no banco de dados!"),
              [&] { tx = std::make_unique<db::Transaction>(db); });
        // The code is reserved inside the write, so two workstations never share one.
        passo(QStringLiteral("ERRO ao gravar análise!"), [&] {
            out.codigo = app::ProximoCodigo(db, QStringLiteral("COD_ANALISE"),
                                            QStringLiteral("CE_ANALISES_PRODUTOS"));
            const AnaliseProdutos &d = nova.dados;
            PRC_ERP_INSERE_CE_ANALISES_PRODUTOS(
                db, {.PCOD_EMP = empresa,
                     .PCOD_ANALISE = out.codigo,
                     .PDESCRICAO = d.descricao,
                     .PATIVO = QStringLiteral("S"),
                     .PDATA_CRIACAO = db.serverDateTime(),
                     .PUSUARIO_CRIACAO = nova.usuarioNome,
                     .PFILTRO_SITUACAO_PRODUTOS = d.situacao,
                     .PFILTRO_EXIBE_TRIB_DET = sn(d.tributacaoDetalhada),
                     .PFILTRO_EXIBE_DADOS_FILIAL = sn(d.dadosFilial),
                     .PFILTRO_EXIBE_MULTI_UNID = sn(d.multiplasUnidades)});
        });
        passo(QStringLiteral("ERRO ao tentar gravar itens da análise!"),
              [&] { gravaItens(db, empresa, out.codigo, nova.itens); });
        passo(QStringLiteral("ERRO ao tentar gravar usuários da análise!"), [&] {
            for (int user : nova.usuarios)
                PRC_ERP_INSERE_CE_ANALISES_PRODUTOS_USUARIOS(db, empresa, out.codigo, user);
        });
        passo(QStringLiteral("ERRO ao concluir a transação no banco de dados!"),
              [&] { tx->commit(); });
    } catch (const Falha &f) {
        return {false, 0, f.mensagem, QStringLiteral("E")};
    }
    out.ok = true;
    out.mensagem = QStringLiteral("Análise adicionada com sucesso!");
    out.tipo = QStringLiteral("I");
    return out;
}

ResultadoAnalise AtualizaAnalise(db::Database &db, int empresa, const AnaliseProdutos &a,
                                 const QString &usuarioNome,
                                 const QList<report::PivotLayoutRow> &itens)
{
    try {
        std::unique_ptr<db::Transaction> tx;
        passo(QStringLiteral("ERRO ao iniciar transação no banco de dados!"),
              [&] { tx = std::make_unique<db::Transaction>(db); });
        passo(QStringLiteral("ERRO ao inserir usuário de atualização da análise!"), [&] {
            db.exec(QStringLiteral("UPDATE CE_ANALISES_PRODUTOS SET DATA_ALTERACAO = ?, "
                                   "USUARIO_ALTERACAO = ?, FILTRO_SITUACAO_PRODUTOS = ?, "
                                   "FILTRO_EXIBE_TRIB_DET = ?, FILTRO_EXIBE_DADOS_FILIAL = ?, "
                                   "FILTRO_EXIBE_MULTI_UNID = ? WHERE COD_EMP = ? AND "
                                   "COD_ANALISE = ?"),
                    {db.serverDateTime(), usuarioNome.left(30), std::clamp(a.situacao, 0, 2),
                     sn(a.tributacaoDetalhada), sn(a.dadosFilial), sn(a.multiplasUnidades),
                     empresa, a.codigo});
        });
        passo(QStringLiteral("ERRO ao deletar registros antigos da análise!"), [&] {
            report::ReplaceAnalysisLayout(db, report::AnalysisFamily::Products, empresa, a.codigo,
                                          {});
        });
        passo(QStringLiteral("ERRO ao tentar gravar itens da análise!"),
              [&] { gravaItens(db, empresa, a.codigo, itens); });
        passo(QStringLiteral("ERRO ao concluir a transação no banco de dados!"),
              [&] { tx->commit(); });
    } catch (const Falha &f) {
        return {false, a.codigo, f.mensagem, QStringLiteral("E")};
    }
    return {true, a.codigo, QStringLiteral("Análise atualizada com sucesso!"), QStringLiteral("I")};
}

ResultadoAnalise InativaAnalise(db::Database &db, int empresa, int codigo,
                                const QString &usuarioNome)
{
    try {
        db.exec(QStringLiteral("UPDATE CE_ANALISES_PRODUTOS SET ATIVO = 'N', USUARIO_INATIVACAO "
                               "= ?, DATA_INATIVACAO = ? WHERE COD_EMP = ? AND COD_ANALISE = ?"),
                {usuarioNome.left(30), db.serverDateTime(), empresa, codigo});
    } catch (const std::exception &e) {
        return {false, codigo, QStringLiteral("ERRO ao inativar análise!") + original(e),
                QStringLiteral("E")};
    }
    return {true, codigo, QStringLiteral("Análise inativada com sucesso!"), QStringLiteral("I")};
}

QList<RegistroAnalise> PesquisaAnalises(db::Database &db, int empresa, const QString &texto,
                                        bool todos)
{
    QString sql = QStringLiteral(
        "SELECT COD_ANALISE, DESCRICAO, ATIVO, DATA_CRIACAO, USUARIO_CRIACAO, DATA_ALTERACAO, "
        "USUARIO_ALTERACAO, DATA_INATIVACAO, USUARIO_INATIVACAO FROM CE_ANALISES_PRODUTOS "
        "WHERE COD_EMP = ?");
    QVariantList params{empresa};
    if (!todos) {
        sql += QStringLiteral(" AND DESCRICAO") + db::likeOperator();
        params.append(db::likeContains(texto.trimmed().toUpper()));
    }
    sql += QStringLiteral(" ORDER BY DESCRICAO, COD_ANALISE");
    QList<RegistroAnalise> out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        RegistroAnalise r;
        r.codigo = q.value(0).toInt();
        r.descricao = q.value(1).toString().trimmed();
        r.ativo = q.value(2).toString().trimmed() == QLatin1String("S");
        r.dataCriacao = q.value(3).toDateTime();
        r.usuarioCriacao = q.value(4).toString().trimmed();
        r.dataAlteracao = q.value(5).toDateTime();
        r.usuarioAlteracao = q.value(6).toString().trimmed();
        r.dataInativacao = q.value(7).toDateTime();
        r.usuarioInativacao = q.value(8).toString().trimmed();
        out.append(r);
    }
    return out;
}

AcessoAnalise CarregaUsuariosAcesso(db::Database &db, int empresa, int codigo)
{
    using report::AnalysisFamily;
    AcessoAnalise out;
    for (const report::AnalysisUser &u :
         report::AvailableAnalysisUsers(db, AnalysisFamily::Products, empresa, codigo))
        out.disponiveis.append({u.code, u.name});
    for (const report::AnalysisUser &u :
         report::GrantedAnalysisUsers(db, AnalysisFamily::Products, empresa, codigo))
        out.selecionados.append({u.code, u.name});
    return out;
}

ResultadoAnalise SalvaDetalhesAnalise(db::Database &db, int empresa, const RegistroAnalise &a,
                                      const QList<int> &usuarios, const QString &usuarioNome)
{
    if (a.descricao.trimmed().isEmpty())
        return {false, a.codigo, QStringLiteral("Informe uma descrição para a análise!"),
                QStringLiteral("I")};
    if (a.ativo && usuarios.isEmpty())
        return {false, a.codigo, QStringLiteral("Atribua acesso a pelo menos um usuário!"),
                QStringLiteral("I")};
    try {
        std::unique_ptr<db::Transaction> tx;
        passo(QStringLiteral("ERRO ao iniciar transação no banco de dados!"),
              [&] { tx = std::make_unique<db::Transaction>(db); });
        passo(QStringLiteral("ERRO ao gravar análise!"), [&] {
            const QDateTime agora = db.serverDateTime();
            const QString nome = usuarioNome.left(30);
            // Only an analysis of the current company is written.
            const int changed = db.exec(QStringLiteral(
                                            "UPDATE CE_ANALISES_PRODUTOS SET DESCRICAO = ?, "
                                            "ATIVO = ?, DATA_ALTERACAO = ?, USUARIO_ALTERACAO = ?, "
                                            "DATA_INATIVACAO = ?, USUARIO_INATIVACAO = ? WHERE "
                                            "COD_EMP = ? AND COD_ANALISE = ?"),
                                        {a.descricao.trimmed().toUpper().left(60), sn(a.ativo),
                                         agora, nome, a.ativo ? QVariant() : QVariant(agora),
                                         a.ativo ? QVariant() : QVariant(nome), empresa, a.codigo})
                                    .numRowsAffected();
            if (changed != 1)
                throw Error(QStringLiteral("Análise %1 não encontrada na empresa.").arg(a.codigo));
        });
        passo(QStringLiteral("ERRO ao apagar registros antigos dos usuários!"), [&] {
            report::DeleteAnalysisGrants(db, report::AnalysisFamily::Products, empresa, a.codigo);
        });
        passo(QStringLiteral("ERRO ao gravar acesso de usuários!"), [&] {
            for (int user : usuarios)
                PRC_ERP_INSERE_CE_ANALISES_PRODUTOS_USUARIOS(db, empresa, a.codigo, user);
        });
        passo(QStringLiteral("ERRO ao concluir transação no banco de dados!"),
              [&] { tx->commit(); });
    } catch (const Falha &f) {
        return {false, a.codigo, f.mensagem, QStringLiteral("E")};
    }
    return {true, a.codigo, QString(), QString()};
}

void PRC_ERP_INSERE_CE_ANALISES_PRODUTOS(db::Database &db,
                                         const PRC_ERP_INSERE_CE_ANALISES_PRODUTOS_Args &args)
{
    const int company = args.PCOD_EMP;
    const int code = args.PCOD_ANALISE;
    const QString description = args.PDESCRICAO.trimmed().toUpper();
    if (description.isEmpty() || description.size() > 60)
        throw Error(QStringLiteral("Descrição da análise inválida (@PDESCRICAO)."));
    const int situation = OpcaoParametroRelatorio(QStringLiteral("PFILTRO_SITUACAO_PRODUTOS"),
                                                  args.PFILTRO_SITUACAO_PRODUTOS, 0, 2);
    QVariantList params{company,
                        code,
                        description,
                        sn(FlagParametroRelatorio(QStringLiteral("PATIVO"), args.PATIVO)),
                        args.PDATA_CRIACAO,
                        args.PUSUARIO_CRIACAO.left(30),
                        situation};
    const std::pair<const char *, const QString *> flags[] = {
        {"PFILTRO_EXIBE_TRIB_DET", &args.PFILTRO_EXIBE_TRIB_DET},
        {"PFILTRO_EXIBE_DADOS_FILIAL", &args.PFILTRO_EXIBE_DADOS_FILIAL},
        {"PFILTRO_EXIBE_MULTI_UNID", &args.PFILTRO_EXIBE_MULTI_UNID}};
    for (const auto &[flag, value] : flags)
        params.append(sn(FlagParametroRelatorio(QString::fromLatin1(flag), *value)));
    db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO CE_ANALISES_PRODUTOS (COD_EMP, COD_ANALISE, "
                           "DESCRICAO, ATIVO, DATA_CRIACAO, USUARIO_CRIACAO, "
                           "FILTRO_SITUACAO_PRODUTOS, FILTRO_EXIBE_TRIB_DET, "
                           "FILTRO_EXIBE_DADOS_FILIAL, FILTRO_EXIBE_MULTI_UNID) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            params);
    tx.commit();
}

void PRC_ERP_INSERE_CE_ANALISES_PRODUTOS_ITENS(
    db::Database &db, const PRC_ERP_INSERE_CE_ANALISES_PRODUTOS_ITENS_Args &args)
{
    db::Transaction tx(db);
    report::InsertAnalysisItem(db, report::AnalysisFamily::Products, args.PCOD_EMP,
                               args.PCOD_ANALISE,
                               {args.PITEM_INDEX, args.PCAMPO, args.PAREA, args.PAREA_INDEX});
    tx.commit();
}

void PRC_ERP_INSERE_CE_ANALISES_PRODUTOS_USUARIOS(db::Database &db, int PCOD_EMP, int PCOD_ANALISE,
                                                  int PCOD_USER)
{
    db::Transaction tx(db);
    report::InsertAnalysisGrant(db, report::AnalysisFamily::Products, PCOD_EMP, PCOD_ANALISE,
                                PCOD_USER);
    tx.commit();
}

} // namespace tarvo::purchasing

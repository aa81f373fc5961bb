#include "catalogue/parametros_codebar.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::catalogue {

namespace {

const QString kTabela = QStringLiteral("LG_CODEBAR_PARAM");

bool senhaGuardada(db::Database &db, int empresa, int filial)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT SENHA_LIMPAR_PROD_PED FROM"
                                                " LG_CODEBAR_PARAM WHERE COD_EMP = ? AND"
                                                " COD_DIV = ?"),
                                 {empresa, filial});
    return !v.isNull() && !v.toString().isEmpty();
}

// The row's columns the window writes, checked against the declared table.
void confereColunas(const QVariantMap &valores)
{
    const db::TableDef *tabela = db::findTable(kTabela);
    if (!tabela)
        throw Error(QStringLiteral("Tabela LG_CODEBAR_PARAM não declarada."));
    static const QStringList reservadas{
        QStringLiteral("COD_EMP"),       QStringLiteral("COD_DIV"),
        QStringLiteral("USUARIO_CAD"),   QStringLiteral("DT_HR_CAD"),
        QStringLiteral("USUARIO_ALT"),   QStringLiteral("DT_HR_ALT"),
        QStringLiteral("SENHA_LIB_ITEM_CONF_LOTE"), QStringLiteral("SENHA_LIMPAR_PROD_PED")};
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        const db::ColumnDef *coluna = tabela->column(it.key());
        if (!coluna || reservadas.contains(it.key()))
            throw Error(QStringLiteral("Coluna %1 não pode ser gravada nos parâmetros ZodeZev.")
                            .arg(it.key()));
        if (coluna->length > 0 && !it.value().isNull() &&
            it.value().toString().size() > coluna->length)
            throw Error(QStringLiteral("O valor de %1 tem mais de %2 caracteres.")
                            .arg(it.key())
                            .arg(coluna->length));
    }
}

void confereTaras(const QList<TaraCodeBar> &taras, const QString &oQue)
{
    for (const TaraCodeBar &t : taras)
        if (t.nome.trimmed().isEmpty() || t.nome.size() > 50)
            throw Error(QStringLiteral("Informe %1 com até 50 caracteres.").arg(oQue));
}

void gravaTaras(db::Database &db, const QString &tabela, const QString &colunaNome, int empresa,
                int filial, const QList<TaraCodeBar> &taras)
{
    // Table and column names come from the two fixed callers below.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE COD_EMP = ? AND COD_DIV = ?").arg(tabela),
            {empresa, filial});
    for (const TaraCodeBar &t : taras)
        db.exec(QStringLiteral("INSERT INTO %1 (COD_EMP, COD_DIV, %2, PESO) VALUES (?, ?, ?, ?)")
                    .arg(tabela, colunaNome),
                {empresa, filial, t.nome.trimmed(), t.peso});
}

} // namespace

QVariantMap PadroesParametrosCodeBar()
{
    const QString n = QStringLiteral("N");
    const QString s = QStringLiteral("S");
    return {
        {QStringLiteral("EXIGE_PED_COMPRA"), n},
        {QStringLiteral("OBG_FAT_SEPAUT"), n},
        {QStringLiteral("EXIGE_SENHA_LIMPAR_PROD_PED"), n},
        {QStringLiteral("TIPO_EXIB_CONF_PEDIDOS_ABERTO"), 0},
        {QStringLiteral("GERA_UA"), n},
        {QStringLiteral("CONSIDERA_EST"), s},
        {QStringLiteral("OBG_LOTE_FORN_ETIQ"), n},
        {QStringLiteral("OBG_VINC_IMP_UA_UF"), s},
        {QStringLiteral("MANIPULACAO_PROD_ETIQUETA"), 0},
        {QStringLiteral("OBG_VINC_FORN_LOTECB"), n},
        {QStringLiteral("DT_VALID_TMP_VIDA_PROD"), n},
        {QStringLiteral("ETIQ_UA_VALIDA_PERC_TOLERANCIA"), s},
        {QStringLiteral("CONF_LOTE_SIT_PED"), 0},
        {QStringLiteral("HAB_DIGITA_QTD_CONF"), n},
        {QStringLiteral("COLET_OBRIGA_USO_COLETOR"), s},
        {QStringLiteral("COLET_TEMPO_DIGITACAO"), 25},
        {QStringLiteral("EXIBE_CODBARRA_TELA"), s},
        {QStringLiteral("MOVEST_QTD_PCP"), n},
        {QStringLiteral("MOVEST_INSUMO_PCP"), n},
        {QStringLiteral("MOVEST_PERDAS_PCP"), n},
        {QStringLiteral("PESO_ACUMULADO"), s},
        {QStringLiteral("HAB_CTRLSLD_ETIQ_CODEBAR_PCP"), n},
    };
}

RecusaParametrosCodeBar GravaParametrosCodeBar(db::Database &db,
                                               const GravacaoParametrosCodeBar &g)
{
    if (!g.filial || *g.filial <= 0)
        return {QStringLiteral("Informe a Filial."), CampoParametrosCodeBar::Filial};
    const int filial = *g.filial;
    const bool exigeSenha =
        g.valores.value(QStringLiteral("EXIGE_SENHA_LIMPAR_PROD_PED")).toString() ==
        QLatin1String("S");
    if (exigeSenha && TextoSenhaCodeBar(g.senhaLimparProdPed).isEmpty() &&
        (g.novo || !senhaGuardada(db, g.empresa, filial)))
        return {QStringLiteral("Informe a senha para a limpeza de peso - Conf. Peso Produto x "
                               "Pedido"),
                CampoParametrosCodeBar::SenhaLimparProdPed};
    confereColunas(g.valores);
    confereTaras(g.pallets, QStringLiteral("o tipo do pallet"));
    confereTaras(g.empilhadeiras, QStringLiteral("a descrição da empilhadeira"));
    app::exigeDireito(db, g.empresa, g.usuario, QStringLiteral("ZodeZev"), 1, 2,
                      g.novo ? app::Direito::Incluir : app::Direito::Alterar);

    db::Transaction tx(db);
    const QDateTime agora = db::DataHoraServidor(db);
    QStringList colunas = g.valores.keys();
    QVariantList valores;
    for (const QString &c : colunas)
        valores << g.valores.value(c);
    if (g.novo) {
        QStringList todas = {QStringLiteral("COD_EMP"), QStringLiteral("COD_DIV"),
                             QStringLiteral("USUARIO_CAD"), QStringLiteral("DT_HR_CAD")};
        todas << colunas;
        QVariantList params{g.empresa, filial, g.apelidoUsuario, agora};
        params << valores;
        QStringList marcas(todas.size(), QStringLiteral("?"));
        // Column names were checked against the declared table.
        db.exec(QStringLiteral("INSERT INTO LG_CODEBAR_PARAM (%1) VALUES (%2)")
                    .arg(todas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                params);
    } else {
        QStringList sets{QStringLiteral("USUARIO_ALT = ?"), QStringLiteral("DT_HR_ALT = ?")};
        for (const QString &c : colunas)
            sets << c + QStringLiteral(" = ?");
        QVariantList params{g.apelidoUsuario, agora};
        params << valores << g.empresa << filial;
        if (db.exec(QStringLiteral("UPDATE LG_CODEBAR_PARAM SET %1 WHERE COD_EMP = ? AND"
                                   " COD_DIV = ?")
                        .arg(sets.join(QStringLiteral(", "))),
                    params)
                .numRowsAffected() == 0)
            throw Error(QStringLiteral("Parâmetros ZodeZev da filial %1 não cadastrados.")
                            .arg(filial));
    }
    if (!g.senhaLimparProdPed.isEmpty())
        GravaSenhaCodeBar(db, g.empresa, filial, SenhaCodeBar::LimparProdPed,
                          g.senhaLimparProdPed);
    if (!g.senhaLibItemConfLote.isEmpty())
        GravaSenhaCodeBar(db, g.empresa, filial, SenhaCodeBar::LiberaItemConfLote,
                          g.senhaLibItemConfLote);
    gravaTaras(db, QStringLiteral("LG_CODEBAR_PARAM_PALLET"), QStringLiteral("TIPO"), g.empresa,
               filial, g.pallets);
    gravaTaras(db, QStringLiteral("LG_CODEBAR_PARAM_EMPILHADEIRA"), QStringLiteral("DESCRICAO"),
               g.empresa, filial, g.empilhadeiras);
    tx.commit();
    return {};
}

void ExcluiParametrosCodeBar(db::Database &db, int empresa, int filial, int usuario)
{
    app::exigeDireito(db, empresa, usuario, QStringLiteral("ZodeZev"), 1, 2,
                      app::Direito::Excluir);
    db::Transaction tx(db);
    for (const char *tabela :
         {"LG_CODEBAR_PARAM_PALLET", "LG_CODEBAR_PARAM_EMPILHADEIRA", "LG_CODEBAR_PARAM"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE COD_EMP = ? AND COD_DIV = ?")
                    .arg(QLatin1String(tabela)),
                {empresa, filial});
    tx.commit();
}

void ConverteSenhasCodeBarLegadas(db::Database &db)
{
    db::Transaction tx(db);
    for (const char *coluna : {"SENHA_LIB_ITEM_CONF_LOTE", "SENHA_LIMPAR_PROD_PED"}) {
        const QString column = QLatin1String(coluna);
        // A hash carries its scheme's prefix; anything else was scrambled.
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_EMP, COD_DIV, %1 FROM LG_CODEBAR_PARAM"
                                             " WHERE %1 IS NOT NULL AND %1 NOT LIKE '$argon2%'")
                                  .arg(column));
        struct Legada {
            int empresa;
            int filial;
            QString valor;
        };
        QList<Legada> legadas;
        while (q.next())
            legadas.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()});
        for (const Legada &l : legadas) {
            const QString texto = TextoSenhaCodeBar(CriptografaTexto(l.valor, QStringLiteral("D")));
            db.exec(QStringLiteral("UPDATE LG_CODEBAR_PARAM SET %1 = ? WHERE COD_EMP = ? AND"
                                   " COD_DIV = ?")
                        .arg(column),
                    {texto.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                     : QVariant(hashPassword(texto)),
                     l.empresa, l.filial});
        }
    }
    tx.commit();
}

} // namespace tarvo::catalogue

#include "receipt/tdm_compras2.h"

#include "framework/db/database.h"
#include "framework/db/module_holder.h"
#include "framework/db/ry_application_context.h"
#include "receipt/requisicao_textos.h"

namespace tarvo::receipt {

namespace {

const QString kDepto =
    QStringLiteral(" LEFT JOIN CC_DEPTOS D ON D.COD_EMP = T.COD_EMP AND D.ID_DEPTO = T.ID_DEPTO");
const QString kSecao =
    QStringLiteral(" LEFT JOIN CC_SECAO S ON S.COD_EMP = T.COD_EMP AND S.ID_SECAO = T.ID_SECAO");
const QString kLocal =
    QStringLiteral(" LEFT JOIN CC_LOCAL L ON L.COD_EMP = T.COD_EMP AND L.ID_LOCAL = T.ID_LOCAL");

void prepara(db::Dataset &ds, const QString &sql, const QString &tabela)
{
    ds.setSql(sql + QStringLiteral(" WHERE T.COD_EMP = :EMPRESA_ATUAL"));
    ds.setUpdateTable(tabela);
    ds.BeforeOpen = [](db::Dataset &d) {
        if (db::Param *p = d.FindParam(QStringLiteral("EMPRESA_ATUAL")))
            p->SetValue(db::currentCompany());
    };
    ds.AfterInsert = [](db::Dataset &d) {
        d.FieldByName(QStringLiteral("INTEGRAR_B2B")).SetValue(QStringLiteral("N"));
    };
}

Tdm_compras2 *&programModule()
{
    static Tdm_compras2 *module = nullptr;
    return module;
}

const char *const kColunasComprador =
    "COD_EMP, COD_COMPRADOR, NOME, ATIVO, DIVISAO_COMPRA, TELEFONE, RAMAL, EMAIL, ALCADA_PEDIDO, "
    "ALCADA_POR_MES, COD_USER";
const char *const kColunasAutorizador =
    "COD_EMP, COD_AUTORIZ, NOME, COD_USER, CARGO, TELEFONE, RAMAL, EMAIL, ALCADA_APROV_PED, ATIVO";

QString colunasPessoas(const db::Dataset &pessoas)
{
    return QLatin1String(pessoas.updateTable() == QLatin1String("CC_COMPRADOR")
                             ? kColunasComprador
                             : kColunasAutorizador);
}

QString comoTexto(const char *coluna)
{
    return QStringLiteral("CAST(%1 AS VARCHAR(10)) AS %1").arg(QLatin1String(coluna));
}

QString textoDe(const db::Dataset &d, const char *coluna)
{
    return d.FieldByName(QLatin1String(coluna)).AsString();
}

void preparaRequisicoes(db::Dataset &cabecalhos, db::Dataset &itens)
{
    cabecalhos.setName(QStringLiteral("adodtsRequisicao"));
    cabecalhos.setUpdateTable(QStringLiteral("CC_REQUISICAO"));
    cabecalhos.SetCachedUpdates(true);
    cabecalhos.addCalculatedText("STATUS_DESC", 30);
    cabecalhos.addCalculatedText("TIPO_REQ", 15);
    cabecalhos.OnCalcFields = [](db::Dataset &d) {
        d.FieldByName(QStringLiteral("STATUS_DESC"))
            .SetValue(TextoStatusRequisicao(d.FieldByName(QStringLiteral("STATUS")).AsInteger()));
        d.FieldByName(QStringLiteral("TIPO_REQ"))
            .SetValue(TextoTipoRequisicao(textoDe(d, "AUTO_MANUAL")));
    };
    itens.setName(QStringLiteral("adodtsReq_Item"));
    itens.setUpdateTable(QStringLiteral("CC_REQ_ITEM"));
    itens.SetCachedUpdates(true);
    for (const char *nome : {"QUALIDADE_DESC", "PRIORIDADE_DESC", "FINALIDADE_DESC",
                             "COTACAO_DESC", "CANCELADO_DESC", "STATUS_COTACAO_DESC"})
        itens.addCalculatedText(nome, 30);
    itens.OnCalcFields = [](db::Dataset &d) {
        const auto poe = [&d](const char *nome, const QString &texto) {
            d.FieldByName(QLatin1String(nome)).SetValue(texto);
        };
        poe("QUALIDADE_DESC", TextoSimNao(textoDe(d, "SUJ_CONTROL_QUALIDADE")));
        poe("COTACAO_DESC", TextoSimNao(textoDe(d, "COTACAO")));
        poe("CANCELADO_DESC", TextoSimNao(textoDe(d, "CANCELADO")));
        poe("PRIORIDADE_DESC", TextoPrioridade(textoDe(d, "PRIORIDADE")));
        poe("FINALIDADE_DESC", TextoFinalidade(textoDe(d, "FINALIDADE")));
        poe("STATUS_COTACAO_DESC",
            TextoStatusCotacao(d.FieldByName(QStringLiteral("STATUS_COTACAO")).AsInteger()));
    };
}

} // namespace

Tdm_compras2::Tdm_compras2(db::Database &connection)
    : db_(&connection), adodtsDeptos(connection), adodtsSecao(connection), adodtsLocal(connection),
      adodtsSubCategoria(connection), adodtslckDeptos(connection), adodtslckSecoes(connection),
      adodtslckLocais(connection), adodtslckSubCategorias(connection),
      adodtsComprador(connection), adodtsAutorizador(connection), adodtsLckUsuario(connection),
      adodtsVerifComprador(connection), adodtsVerifAutorizador(connection),
      adodtslckCompradores(connection), adoqrySelect(connection), adodtsCentroCusto(connection),
      adodtsRequisicao(connection), adodtsReq_Item(connection),
      adodtsConsLoteCota(connection), adodtsConsLoteCotaItem(connection)
{
    adodtsDeptos.setName(QStringLiteral("adodtsDeptos"));
    adodtsSecao.setName(QStringLiteral("adodtsSecao"));
    adodtsLocal.setName(QStringLiteral("adodtsLocal"));
    adodtsSubCategoria.setName(QStringLiteral("adodtsSubCategoria"));
    adodtslckDeptos.setName(QStringLiteral("adodtslckDeptos"));
    adodtslckSecoes.setName(QStringLiteral("adodtslckSecoes"));
    adodtslckLocais.setName(QStringLiteral("adodtslckLocais"));
    adodtslckSubCategorias.setName(QStringLiteral("adodtslckSubCategorias"));

    prepara(adodtsDeptos, QStringLiteral("SELECT T.* FROM CC_DEPTOS T"),
            QStringLiteral("CC_DEPTOS"));
    prepara(adodtsSecao, QStringLiteral("SELECT T.*, D.COD_DEPTO FROM CC_SECAO T") + kDepto,
            QStringLiteral("CC_SECAO"));
    prepara(adodtsLocal,
            QStringLiteral("SELECT T.*, D.COD_DEPTO, S.COD_SECAO FROM CC_LOCAL T") + kDepto +
                kSecao,
            QStringLiteral("CC_LOCAL"));
    prepara(adodtsSubCategoria,
            QStringLiteral("SELECT T.*, D.COD_DEPTO, S.COD_SECAO, L.COD_LOCAL"
                           " FROM CC_SUBCATEGORIA T") +
                kDepto + kSecao + kLocal,
            QStringLiteral("CC_SUBCATEGORIA"));

    adodtsComprador.setName(QStringLiteral("adodtsComprador"));
    adodtsComprador.setUpdateTable(QStringLiteral("CC_COMPRADOR"));
    adodtsAutorizador.setName(QStringLiteral("adodtsAutorizador"));
    adodtsAutorizador.setUpdateTable(QStringLiteral("CC_AUTORIZADOR"));
    for (db::Dataset *pessoas : {&adodtsComprador, &adodtsAutorizador}) {
        pessoas->setSql(QStringLiteral("SELECT ") + colunasPessoas(*pessoas) +
                        QStringLiteral(" FROM ") + pessoas->updateTable() +
                        QStringLiteral(" WHERE COD_EMP = :EMPRESA_ATUAL"));
        pessoas->BeforeOpen = [](db::Dataset &d) {
            if (db::Param *p = d.FindParam(QStringLiteral("EMPRESA_ATUAL")))
                p->SetValue(db::currentCompany());
        };
    }
    adodtsLckUsuario.setName(QStringLiteral("adodtsLckUsuario"));
    adodtsVerifComprador.setName(QStringLiteral("adodtsVerifComprador"));
    adodtsVerifAutorizador.setName(QStringLiteral("adodtsVerifAutorizador"));
    adodtslckCompradores.setName(QStringLiteral("adodtslckCompradores"));
    adoqrySelect.setName(QStringLiteral("adoqrySelect"));
    adodtsCentroCusto.setName(QStringLiteral("adodtsCentroCusto"));
    preparaRequisicoes(adodtsRequisicao, adodtsReq_Item);
    adodtsConsLoteCota.setName(QStringLiteral("adodtsConsLoteCota"));
    adodtsConsLoteCota.addCalculatedText("STATUS_DESC", 30);
    adodtsConsLoteCota.addCalculatedText("PRIORIDADE_DESC", 15);
    adodtsConsLoteCota.OnCalcFields = [](db::Dataset &d) {
        d.FieldByName(QStringLiteral("STATUS_DESC"))
            .SetValue(TextoStatusLote(d.FieldByName(QStringLiteral("STATUS")).AsInteger()));
        d.FieldByName(QStringLiteral("PRIORIDADE_DESC"))
            .SetValue(TextoPrioridade(textoDe(d, "PRIORIDADE")));
    };
    adodtsConsLoteCotaItem.setName(QStringLiteral("adodtsConsLoteCotaItem"));
}

Tdm_compras2::~Tdm_compras2() = default;

void Tdm_compras2::abreLista(db::Dataset &lista, const QString &select, const QStringList &filtros,
                             const QList<int> &valores, const QString &ordem)
{
    QString sql = select + QStringLiteral(" WHERE COD_EMP = ?");
    QVariantList params{db::currentCompany()};
    // Each filter only while it and the ones before it are given.
    for (qsizetype i = 0; i < filtros.size() && valores.at(i) != 0; ++i) {
        sql += QStringLiteral(" AND ") + filtros.at(i) + QStringLiteral(" = ?");
        params << valores.at(i);
    }
    lista.Close();
    lista.setSql(sql + QStringLiteral(" ORDER BY ") + ordem);
    lista.setParams(params);
    lista.Open();
}

void Tdm_compras2::AbreDepartamentos(int filial)
{
    abreLista(adodtslckDeptos,
              QStringLiteral("SELECT COD_EMP, ") + comoTexto("ID_DEPTO") + QStringLiteral(", ") +
                  comoTexto("COD_DEPTO") +
                  QStringLiteral(", COD_DIV, DESCRICAO, ABREV FROM CC_DEPTOS"),
              {QStringLiteral("COD_DIV")}, {filial}, QStringLiteral("COD_DIV, COD_DEPTO"));
}

void Tdm_compras2::AbreSecoes(int filial, int depto)
{
    abreLista(adodtslckSecoes,
              QStringLiteral("SELECT ") + comoTexto("ID_SECAO") + QStringLiteral(", ") +
                  comoTexto("COD_SECAO") +
                  QStringLiteral(", COD_DIV, ID_DEPTO, DESCRICAO, ABREV FROM CC_SECAO"),
              {QStringLiteral("COD_DIV"), QStringLiteral("ID_DEPTO")}, {filial, depto},
              QStringLiteral("COD_DIV, ID_DEPTO, COD_SECAO"));
}

void Tdm_compras2::AbreLocais(int filial, int depto, int secao)
{
    abreLista(adodtslckLocais,
              QStringLiteral("SELECT ") + comoTexto("ID_LOCAL") + QStringLiteral(", ") +
                  comoTexto("COD_LOCAL") +
                  QStringLiteral(", COD_DIV, ID_DEPTO, ID_SECAO, DESCRICAO, ABREV FROM CC_LOCAL"),
              {QStringLiteral("COD_DIV"), QStringLiteral("ID_DEPTO"), QStringLiteral("ID_SECAO")},
              {filial, depto, secao}, QStringLiteral("COD_DIV, ID_DEPTO, ID_SECAO, COD_LOCAL"));
}

void Tdm_compras2::AbreSubCategorias(int filial, int depto, int secao, int local)
{
    abreLista(adodtslckSubCategorias,
              QStringLiteral("SELECT ") + comoTexto("ID_SUBCATEGORIA") + QStringLiteral(", ") +
                  comoTexto("COD_SUBCATEGORIA") +
                  QStringLiteral(", COD_DIV, ID_DEPTO, ID_SECAO, ID_LOCAL, DESCRICAO, ABREV"
                                 " FROM CC_SUBCATEGORIA"),
              {QStringLiteral("COD_DIV"), QStringLiteral("ID_DEPTO"), QStringLiteral("ID_SECAO"),
               QStringLiteral("ID_LOCAL")},
              {filial, depto, secao, local},
              QStringLiteral("COD_DIV, ID_DEPTO, ID_SECAO, ID_LOCAL, COD_SUBCATEGORIA"));
}

void Tdm_compras2::FechaHierarquia()
{
    for (db::Dataset *ds :
         {&adodtsDeptos, &adodtsSecao, &adodtsLocal, &adodtsSubCategoria, &adodtslckDeptos,
          &adodtslckSecoes, &adodtslckLocais, &adodtslckSubCategorias})
        ds->Close();
}

void Tdm_compras2::SelecionaPessoas(db::Dataset &pessoas, const QString &filtro,
                                    const QVariantList &valores)
{
    pessoas.Close();
    pessoas.setSql(QStringLiteral("SELECT ") + colunasPessoas(pessoas) + QStringLiteral(" FROM ") +
                   pessoas.updateTable() + QStringLiteral(" WHERE COD_EMP = ?") + filtro);
    pessoas.BeforeOpen = nullptr;
    pessoas.setParams(QVariantList{db::currentCompany()} + valores);
    pessoas.Open();
}

void Tdm_compras2::AbreUsuarios()
{
    adodtsLckUsuario.Close();
    adodtsLckUsuario.setSql(QStringLiteral("SELECT COD_USER, NOME, APELIDO FROM TUSUARIOS WHERE "
                                           "COD_EMPRESA = ? ORDER BY NOME"));
    adodtsLckUsuario.setParams({db::currentCompany()});
    adodtsLckUsuario.Open();
}

void Tdm_compras2::abreLinhaUsuario(db::Dataset &linha, const char *colunas, const char *tabela,
                                    int company, int user)
{
    linha.Close();
    linha.setSql(QStringLiteral("SELECT ") + QLatin1String(colunas) + QStringLiteral(" FROM ") +
                 QLatin1String(tabela) +
                 QStringLiteral(" WHERE COD_EMP = ? AND COD_USER = ? AND ATIVO = 'S'"));
    linha.setParams({company, user});
    linha.Open();
    linha.First();
}

void Tdm_compras2::VerificaComprador(int company, int user)
{
    abreLinhaUsuario(adodtsVerifComprador, kColunasComprador, "CC_COMPRADOR", company, user);
}

void Tdm_compras2::VerificaAutorizador(int company, int user)
{
    abreLinhaUsuario(adodtsVerifAutorizador, kColunasAutorizador, "CC_AUTORIZADOR", company, user);
}

void Tdm_compras2::AbreCompradores(int somenteAtivos)
{
    adodtslckCompradores.Close();
    adodtslckCompradores.setSql(
        QStringLiteral("SELECT COD_COMPRADOR, NOME, COD_USER FROM CC_COMPRADOR WHERE COD_EMP = ?") +
        (somenteAtivos == 1 ? QStringLiteral(" AND ATIVO = 'S'") : QString()) +
        QStringLiteral(" ORDER BY NOME"));
    adodtslckCompradores.setParams({db::currentCompany()});
    adodtslckCompradores.Open();
}

void Tdm_compras2::SelecionaCentrosCusto(const QString &filtro, const QVariantList &valores)
{
    adodtsCentroCusto.Close();
    adodtsCentroCusto.setSql(
        QStringLiteral("SELECT C.COD_EMP, C.ID_CENTRO_CUSTO, C.CENTRO_CUSTO, C.ATIVO, C.COD_DIV, "
                       "C.ID_DEPTO, C.ID_SECAO, C.ID_LOCAL, C.ABREV, D.COD_DEPTO, "
                       "D.ABREV AS DEPTO_ABREV, S.COD_SECAO, S.ABREV AS SECAO_ABREV, L.COD_LOCAL, "
                       "L.ABREV AS LOCAL_ABREV FROM CC_CENTRO_CUSTO C"
                       " LEFT JOIN CC_DEPTOS D ON D.COD_EMP = C.COD_EMP AND D.ID_DEPTO = C.ID_DEPTO"
                       " LEFT JOIN CC_SECAO S ON S.COD_EMP = C.COD_EMP AND S.ID_SECAO = C.ID_SECAO"
                       " LEFT JOIN CC_LOCAL L ON L.COD_EMP = C.COD_EMP AND L.ID_LOCAL = C.ID_LOCAL"
                       " WHERE C.COD_EMP = ?") +
        filtro + QStringLiteral(" ORDER BY C.CENTRO_CUSTO"));
    adodtsCentroCusto.setParams(QVariantList{db::currentCompany()} + valores);
    adodtsCentroCusto.Open();
}

void Tdm_compras2::SelecionaRequisicoes(const QString &filtro, const QVariantList &valores)
{
    adodtsRequisicao.Close();
    adodtsRequisicao.setSql(QStringLiteral("SELECT * FROM CC_REQUISICAO WHERE COD_EMP = ?") +
                            filtro + QStringLiteral(" ORDER BY DATA_CADASTRO"));
    adodtsRequisicao.setParams(QVariantList{db::currentCompany()} + valores);
    adodtsRequisicao.Open();
}

void Tdm_compras2::AbreItensRequisicao(int codReq)
{
    adodtsReq_Item.Close();
    adodtsReq_Item.setSql(QStringLiteral(
        "SELECT I.*, P.DESCRICAO, FN_CODIGO_PRODUTO(I.COD_EMP, I.COD_PROD) AS COD_PROD_EXIB, "
        "C.CENTRO_CUSTO FROM CC_REQ_ITEM I LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND "
        "P.COD_PROD = I.COD_PROD LEFT JOIN CC_CENTRO_CUSTO C ON C.COD_EMP = I.COD_EMP AND "
        "C.ID_CENTRO_CUSTO = I.ID_CENTRO_CUSTO WHERE I.COD_EMP = ? AND I.COD_REQ = ? "
        "ORDER BY I.ITEM"));
    adodtsReq_Item.setParams({db::currentCompany(), codReq});
    adodtsReq_Item.Open();
}

void Tdm_compras2::SelecionaLotesCotacao(const QString &sql, const QVariantList &valores)
{
    adodtsConsLoteCota.Close();
    adodtsConsLoteCota.setSql(QStringLiteral("SELECT T.*, (SELECT C.NOME FROM CC_COMPRADOR C WHERE "
                                             "C.COD_EMP = T.COD_EMP AND C.COD_COMPRADOR = "
                                             "T.COD_COMPRADOR) AS NOME_COMPRADOR FROM (") +
                              sql + QStringLiteral(") T ORDER BY T.COD_LOTE_COTA"));
    adodtsConsLoteCota.setParams(valores);
    adodtsConsLoteCota.Open();
    adodtsConsLoteCota.First();
}

void Tdm_compras2::AbreItensLoteCotacao(int lote)
{
    adodtsConsLoteCotaItem.Close();
    adodtsConsLoteCotaItem.setSql(QStringLiteral(
        "SELECT I.*, FN_CODIGO_PRODUTO(I.COD_EMP, I.COD_PROD) AS COD_PROD_EXIB, P.DESCRICAO "
        "FROM CC_LOTE_COTA_ITEM I LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND "
        "P.COD_PROD = I.COD_PROD WHERE I.COD_EMP = ? AND I.COD_LOTE_COTA = ? ORDER BY I.ITEM"));
    adodtsConsLoteCotaItem.setParams({db::currentCompany(), lote});
    adodtsConsLoteCotaItem.Open();
}

void Tdm_compras2::AbreFiliaisUsuario(int todas, db::Dataset &filiais)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    QString sql = QStringLiteral(
        "SELECT COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA, "
        "SUBSTR('000' || CAST(COD_DIV AS VARCHAR(10)), LENGTH(CAST(COD_DIV AS VARCHAR(10))) + 1) "
        "|| '-' || COALESCE(RAZAO_SOCIAL, '') AS FILIAL FROM TDIVISAO T WHERE COD_EMP = ?");
    QVariantList params{db::currentCompany()};
    if (todas == 0) {
        // Only a user marked to see some branches is narrowed to them.
        sql += QStringLiteral(
            " AND (COALESCE((SELECT U.HABVISFIL FROM TUSUARIOS U WHERE U.COD_EMPRESA = T.COD_EMP "
            "AND U.COD_USER = ?), 'N') <> 'S' OR EXISTS (SELECT 1 FROM TUSUARIOS_VISFILIAL V "
            "WHERE V.COD_EMP = T.COD_EMP AND V.COD_USER = ? AND V.COD_DIV = T.COD_DIV))");
        params << user.userCode << user.userCode;
    }
    filiais.Close();
    filiais.setSql(sql + QStringLiteral(" ORDER BY COD_DIV"));
    filiais.setParams(params);
    filiais.Open();
    filiais.First();
}

Tdm_compras2 &CriaDmCompras2(db::Database &connection, QObject &owner)
{
    return db::criaModulo<Tdm_compras2>(connection, owner, QStringLiteral("dm_compras2"),
                                        &programModule());
}

Tdm_compras2 *dm_compras2()
{
    return programModule();
}

} // namespace tarvo::receipt

#include "logistics/regras/lancamento_inicial_store.h"

#include "framework/core/errors.h"
#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "logistics/regras/layouts_store_wms.h"

#include <QSaveFile>
#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

QString chaveIdentificacaoStore()
{
    return chaveSistemaTarvo() + u"\\StoreWMS"_s;
}

IdentificacaoStore LeIdentificacaoStore()
{
    auto le = [](const QString &nome) {
        return registryRead(chaveIdentificacaoStore(), nome).value_or(QVariant()).toString();
    };
    return IdentificacaoStore{le(u"ARQUIVO_LANCAMENTO_INICIAL"_s),
                              le(u"CNPJ_DEPOSITANTE"_s),
                              le(u"CNPJ_EMPRESA"_s),
                              le(u"NOME"_s),
                              le(u"ENDERECO"_s),
                              le(u"BAIRRO"_s),
                              le(u"CIDADE"_s),
                              le(u"UF"_s),
                              le(u"CEP"_s)};
}

ResultadoStore GeraLancamentoInicialStore(db::Database &db, int company,
                                          const IdentificacaoStore &id)
{
    const QList<QPair<QString, QString>> obrigatorios{
        {u"ARQUIVO_LANCAMENTO_INICIAL"_s, id.arquivo},
        {u"CNPJ_DEPOSITANTE"_s, id.cnpjDepositante},
        {u"CNPJ_EMPRESA"_s, id.cnpjEmpresa}};
    for (const auto &[nome, valor] : obrigatorios) {
        if (valor.trimmed().isEmpty())
            return {false,
                    u"Configure o lançamento inicial do Store WMS: falta o valor %1 na chave %2."_s
                        .arg(nome, chaveIdentificacaoStore()),
                    u"I"_s};
    }
    QByteArray arquivo;
    try {
        QStringList a01(61);
        a01[0] = u"01"_s;
        a01[1] = a01[2] = id.cnpjDepositante;
        a01[3] = id.cnpjEmpresa;
        a01[4] = id.nome;
        a01[5] = id.endereco;
        a01[6] = id.bairro;
        a01[7] = id.cidade;
        a01[8] = id.uf;
        a01[9] = id.cep;
        a01[10] = u"ISENTO"_s;
        a01[11] = u"NF"_s;
        a01[12] = u"1"_s;
        a01[13] = u"1000"_s;
        a01[16] = u"9999"_s;
        a01[19] = a01[20] = a01[40] = a01[41] = u"0"_s;
        a01[45] = u"J"_s;
        a01[46] = u"23"_s;
        a01[57] = u"1"_s;
        GravaRegistroA01(arquivo, a01);
        // The current company's products only.
        QSqlQuery q = db.exec(u"SELECT COD_PROD, COALESCE(ESTOQUE, 0), UNID,"
                              " COALESCE(VR_COMPRA, 0) FROM CE_PRODUTOS WHERE COD_EMP = ?"
                              " AND ESTOQUE > 0 ORDER BY COD_PROD"_s,
                              {company});
        int numero = 0;
        while (q.next()) {
            QStringList a02(40);
            a02[0] = u"02"_s;
            a02[1] = id.cnpjDepositante;
            a02[2] = u"NF"_s;
            a02[3] = u"1"_s;
            a02[4] = u"1000"_s;
            a02[5] = id.cnpjDepositante;
            a02[6] = q.value(0).toString();
            a02[7] = TextoCampoStore(q.value(1).toDouble());
            a02[8] = q.value(2).toString();
            a02[9] = u"1"_s;
            a02[17] = QString::number(++numero);
            a02[21] = u"9999"_s;
            a02[29] = a02[30] = u"0"_s;
            a02[35] = TextoCampoStore(q.value(3).toDouble());
            try {
                GravaRegistroA02(arquivo, a02);
            } catch (const Error &e) {
                throw Error(u"Produto %1: %2"_s.arg(q.value(0).toString(), e.message()));
            }
        }
    } catch (const Error &e) {
        return {false, u"Msg.:"_s + e.message(), u"I"_s};
    }
    QSaveFile f(id.arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(arquivo) != arquivo.size() || !f.commit())
        return {false, u"Msg.:Não foi possível gravar o arquivo "_s + id.arquivo + u"."_s, u"I"_s};
    return {true, u"Concluída geração"_s, u"I"_s};
}

} // namespace tarvo::logistics

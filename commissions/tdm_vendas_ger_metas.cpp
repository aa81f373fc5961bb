/*
 * Binds three datasets to one connection, each with a fixed query for one company, and opens them
 * together. The constructor only sets names, SQL and hooks; no goals are read until Abre gives the
 * company. The last two functions create and look up the module under the same owner and name, so
 * the name must stay equal in both.
 */
#include "commissions/tdm_vendas_ger_metas.h"

#include "framework/db/database.h"
#include "framework/db/module_holder.h"

#include <QObject>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

namespace {

// Captions the fields by name and skips a name the result lacks, so a missing column does not stop
// the opening. The captions are read as UTF-8 because they hold accents.
void titulos(db::Dataset &d, std::initializer_list<std::pair<const char *, const char *>> campos)
{
    for (const auto &[campo, titulo] : campos)
        if (db::Field *f = d.FindField(QString::fromLatin1(campo)))
            f->SetDisplayLabel(QString::fromUtf8(titulo));
}

} // namespace

Tdm_VendasGerMetas::Tdm_VendasGerMetas(db::Database &connection)
    : adodts_vd_metaempresa(connection), adodts_vd_metaperiodos(connection),
      adodts_vd_metavendedor(connection), db_(&connection)
{
    adodts_vd_metaempresa.setName(u"adodts_vd_metaempresa"_s);
    adodts_vd_metaempresa.setSql(u"SELECT * FROM VD_METAEMPRESA WHERE COD_EMP = :COD_EMP"
                                 " ORDER BY ANO, MES"_s);
    // The columns come from SELECT *, so the captions are given once the result is open.
    adodts_vd_metaempresa.AfterOpen = [](db::Dataset &d) {
        titulos(d, {{"MES", "Mês"}, {"ANO", "Ano"}, {"FAT_MEDIO", "Fat.Médio"},
                    {"NUM_PERIODO", "Períodos"}, {"META", "Meta (R$)"}});
    };
    adodts_vd_metaperiodos.setName(u"adodts_vd_metaperiodos"_s);
    adodts_vd_metaperiodos.setSql(u"SELECT * FROM VD_METAPERIODOS WHERE COD_EMP = :COD_EMP"
                                  " ORDER BY ANO, MES, PERIODO"_s);
    adodts_vd_metaperiodos.AfterOpen = [](db::Dataset &d) {
        titulos(d, {{"PERIODO", "Período"}, {"DATA_INICIAL", "Data Inicial"},
                    {"DATA_FINAL", "Data Final"}});
    };
    adodts_vd_metavendedor.setName(u"adodts_vd_metavendedor"_s);
    adodts_vd_metavendedor.setSql(u"SELECT * FROM VD_METAVENDEDOR WHERE COD_EMP = :COD_EMP"
                                  " ORDER BY ANO, MES, COD_VEND"_s);
    adodts_vd_metavendedor.AfterOpen = [](db::Dataset &d) {
        titulos(d, {{"COD_VEND", "Vendedor"}, {"FAT3MESES", "Fat.3 Ult.Meses"},
                    {"MEDFAT3MES", "Fat.Médio"}, {"PERC_PARTIC", "% Partic."},
                    {"META_MENSAL", "Meta Mensal"}, {"META_PERIODO", "Meta Periodo"}});
    };
}

void Tdm_VendasGerMetas::Abre(int empresa)
{
    for (db::Dataset *d : {&adodts_vd_metaempresa, &adodts_vd_metaperiodos,
                           &adodts_vd_metavendedor}) {
        // Closing first lets a later call with another company run the query again instead of
        // keeping the earlier company's rows.
        d->Close();
        d->ParamByName(u"COD_EMP"_s).SetValue(empresa);
        d->Open();
    }
}

Tdm_VendasGerMetas &CriaDmVendasGerMetas(db::Database &connection, QObject &owner)
{
    return db::criaModulo<Tdm_VendasGerMetas>(connection, owner, u"dm_vendas_ger_metas"_s);
}

Tdm_VendasGerMetas *dmVendasGerMetas(const QObject &owner)
{
    return db::moduloDe<Tdm_VendasGerMetas>(owner, u"dm_vendas_ger_metas"_s);
}

} // namespace tarvo::commissions

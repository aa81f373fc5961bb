#pragma once

// Available hours and direct labour per work post: two registers, one transaction per save or
// delete with its audit row, rights PCP 1/3 (hours) and 1/4 (labour) checked again. Several
// rows for one post (and parameter) are allowed.

#include "production/pcp_comum.h"
#include "production/pesquisas_pcp.h"
#include "production/relatorios_pcp.h"

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

QString RotinaHorasDisponiveis(); // "UF_frmPCPHrsDisp"
QString RotinaMaoObraDireta();    // "UF_frmPCPMOPostoTrab"

struct HorasDisponiveis {
    int codHrsDisp = 0; // 0: new
    int filial = 0;
    int codParam = 0;
    int codPosto = 0;
    double qtdHrs = 1; // a new row starts at one hour
    QDate dtIni, dtFim;
};

// "Necessário cadastrar um parâmetro de produção para o período atual antes de continuar! …"
// when the company has no parameter whose plan ends today or later; empty otherwise.
QString RecusaNovoHorasDisponiveis(db::Database &db, int empresa);
// The branch's parameters whose plan ends on `hoje` or later (COD_PARAM, DESCRICAO,
// DT_PLANO_INI, DT_PLANO_FIM), by code.
ConsultaPcp ParametrosAtuaisDaFilial(int empresa, int filial, const QDate &hoje);
// The checks before saving, in order, with the field the window focuses.
RecusaPcp ValidaHorasDisp(const HorasDisponiveis &h);
RecusaPcp GravaHorasDisponiveis(db::Database &db, HorasDisponiveis &h, const UsuarioPcp &quem);
void ExcluiHorasDisponiveis(db::Database &db, int codHrsDisp, const UsuarioPcp &quem);
// The company's rows with DESCRICAO_PT, FILIAL and PARAM_PRODUCAO; unless `todos`, those whose
// post description equals or contains the text; by post.
ConsultaPcp ConsultaHorasDisponiveis(int empresa, const QString &texto, bool semelhanca,
                                     bool todos);

struct MaoObraDireta {
    int codMo = 0; // 0: new
    int codPosto = 0;
    QString descricao; // stored in upper case
};
RecusaPcp ValidaMaoObra(const MaoObraDireta &m);
RecusaPcp GravaMaoObraDireta(db::Database &db, MaoObraDireta &m, const UsuarioPcp &quem);
void ExcluiMaoObraDireta(db::Database &db, int codMo, const UsuarioPcp &quem);
// The current company's rows with DESCRICAO_PT; unless `todos`, those whose post description
// (or labour description, `porMaoObra`) equals or contains the text; by post.
ConsultaPcp ConsultaMaoObraDireta(int empresa, const QString &texto, bool porMaoObra,
                                  bool semelhanca, bool todos);

// ":: PCP - Horas Disponíveis ::": the list's rows, a group each time the parameter changes,
// "Total de Horas Disponíveis :".
report::Document ImprimeHorasDisponiveis(const db::RowSet &linhas, const EmissaoPcp &e);
// ":: PCP - Mão de Obra Direta ::": the list's rows.
report::Document ImprimeMaoObraDireta(const db::RowSet &linhas, const EmissaoPcp &e);

} // namespace tarvo::production

/*
 * Builds named groups of datasets that share one database connection. CriaModuloDados looks a
 * class name up in a table, creates an empty module and lets the matching function fill it through
 * add; callers then fetch datasets by name. Building only sets names and SQL text: nothing is
 * opened here, and named parameters such as :pCOD_EMP are left for the user of the dataset to
 * fill.
 */
#include "nfe/small_data_modules.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

namespace tarvo::nfe {

namespace {

// Reads the literal as Latin-1, so the SQL and names here should stay plain ASCII: an accented
// letter saved as UTF-8 would come out as two characters.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

void integracoes(TDataModuleDados &m)
{
    m.add(s("adodtsParamEFD"), s("SELECT * FROM NF_PARAM_EFDPISCOFINS WHERE COD_EMP = :pCOD_EMP"));
    m.add(s("adodtsParamSPEDFiliais"),
          s("SELECT * FROM NF_PARAM_SPED_FILIAL\r\nORDER BY COD_EMP, COD_DIV"));
    m.add(s("adodtsFilialGerSPED"),
          s("SELECT * FROM TDIVISAO WHERE COD_EMP = :pCOD_EMP AND COD_DIV = :pCOD_DIV"));
    m.add(s("adodtsContabilista"), s("SELECT C.*, CID.* FROM NF_DADOS_CONTABILISTA C "
                                     "LEFT JOIN TCIDADES CID ON CID.COD_CID = C.COD_CID "
                                     "WHERE C.COD_EMP = :pCOD_EMP AND C.NOME = :pNOME"));
    m.add(s("adodtsCons1601"),
          s("SELECT COD_PART_IP, COD_PART_IT, TOT_VS, TOT_ISS, TOT_OUTROS FROM NF_1601"));
    m.add(s("adoParam"), s("SELECT * FROM TPARAM_INTEGRACAO"));
    // From here on the datasets are added without SQL; whoever uses one has to set its text first.
    m.add(s("adoprcLivSai"));
    m.add(s("adoprcLivSaiItens"));
    m.add(s("adoqryAux"));
    m.add(s("adoqryFilial"));
    m.add(s("adoqrySelect"));
}

void erpPda(TDataModuleDados &m)
{
    m.add(s("adodtsPdas_Pda"), s("select * from PDAS_PDA"));
    m.add(s("adoqrySelect"));
}

// The collector inventory's lists: readings of one inventory (:INVID) with their product of the
// current company (:COD_EMP) and its stock in the inventory's branch (:PCODFIL).
const char *const kLeiturasComEstoque =
    " FROM US_ItensInventario I LEFT JOIN CE_PRODUTOS P ON P.PROCODBAR = I.InvCodBar"
    " AND P.COD_EMP = :COD_EMP INNER JOIN CE_ESTOQUEFILIAL E ON E.COD_EMP = P.COD_EMP"
    " AND E.COD_PROD = P.COD_PROD AND E.COD_FIL = :PCODFIL WHERE I.InvID = :INVID";

// The first two lists split the readings by InvFlg. cliInv takes flags '0' and '1' and does not
// group by the flag, so 3 units under '0' and 2 under '1' of the same product give one row with
// TotInvQtd 5. cliEfeEtq takes '2' and '3' and groups by label and flag, so such quantities stay
// on separate rows.
void usInventario(TDataModuleDados &m)
{
    m.add(s("cliInv"),
          s("SELECT I.InvCodBar, P.COD_PROD AS Cod_Prod, P.DESCRICAO AS Descricao,"
            " E.ESTOQUE AS Estoque, I.InvID, SUM(I.InvQtd) AS TotInvQtd") +
              s(kLeiturasComEstoque) +
              s(" AND I.InvFlg IN ('0', '1') GROUP BY I.InvCodBar, P.COD_PROD, P.DESCRICAO,"
                " E.ESTOQUE, I.InvID ORDER BY I.InvCodBar"));
    m.add(s("cliEfeEtq"),
          s("SELECT P.PROCODBAR AS ProCodBar, P.COD_PROD AS Cod_Prod, P.DESCRICAO AS Descricao,"
            " E.ESTOQUE AS Estoque, I.InvID, I.InvEtq, I.InvFlg, SUM(I.InvQtd) AS TotInvQtd") +
              s(kLeiturasComEstoque) +
              s(" AND I.InvFlg IN ('2', '3') GROUP BY P.PROCODBAR, P.COD_PROD, P.DESCRICAO,"
                " E.ESTOQUE, I.InvID, I.InvEtq, I.InvFlg ORDER BY I.InvFlg DESC, P.PROCODBAR"));
    // The end date is exclusive: to include all of 31 May, :DATA_FIM has to be 1 June.
    m.add(s("cliConsInv"), s("SELECT InvID AS InvId, InvNom, InvDat FROM US_Inventario"
                             " WHERE COD_EMP = :COD_EMP AND InvDat >= :DATA_INI"
                             " AND InvDat < :DATA_FIM ORDER BY InvID"));
    // The collector report's rows; the report sets its own text.
    m.add(s("cliAuxRel"));
}

struct ModuleDef {
    const char *className;
    void (*make)(TDataModuleDados &);
};

// To add a module, write its filling function and give it a row here; both the list of class names
// and the creation read this table.
const ModuleDef modules[] = {
    {"Tdm_Integracoes", integracoes}, {"TdmERPPDA", erpPda}, {"TdmUSInventario", usInventario},
};

} // namespace

// The connection is kept by address, not owned, so it must outlive the module, whose destructor
// still closes the datasets.
TDataModuleDados::TDataModuleDados(QString className, db::Database &connection)
    : className_(std::move(className)), db_(&connection)
{
}

TDataModuleDados::~TDataModuleDados()
{
    for (auto &entry : datasets_)
        entry.second->Close();
}

// Names must be distinct within a module: a second add under the same name replaces the first
// dataset, leaves references to it dangling and lists the name twice in order_.
db::Dataset &TDataModuleDados::add(const QString &name, const QString &sql)
{
    auto dataset = std::make_unique<db::Dataset>(db_);
    dataset->setName(name);
    if (!sql.isEmpty())
        dataset->setSql(sql);
    // Taken before the move below empties the pointer; the dataset itself stays where it is on the
    // heap, so the reference remains valid.
    db::Dataset &out = *dataset;
    datasets_[name] = std::move(dataset);
    order_ << name;
    return out;
}

// An unknown name throws with the module's class name in the message, so a mistyped name shows at
// once where it was asked for.
db::Dataset &TDataModuleDados::Dataset(const QString &name)
{
    const auto found = datasets_.find(name);
    if (found == datasets_.end())
        throw Error(QStringLiteral("Dataset desconhecido em ") + className_ + QStringLiteral(": ") +
                    name);
    return *found->second;
}

// Names come in the order they were added, which order_ keeps apart from the lookup container.
QStringList TDataModuleDados::Datasets() const
{
    return order_;
}

QStringList ClassesModulosDados()
{
    QStringList out;
    for (const ModuleDef &def : modules)
        out << s(def.className);
    return out;
}

// The match is exact, including case: "TdmERPPDA" is found, "tdmerppda" is not. An unknown class
// gives null instead of throwing, so the result needs a check before use.
std::unique_ptr<TDataModuleDados> CriaModuloDados(const QString &className,
                                                  db::Database &connection)
{
    for (const ModuleDef &def : modules) {
        if (className == QLatin1String(def.className)) {
            auto module = std::make_unique<TDataModuleDados>(className, connection);
            def.make(*module);
            return module;
        }
    }
    return nullptr;
}

} // namespace tarvo::nfe

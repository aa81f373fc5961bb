#include "nfe/small_data_modules.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

namespace tarvo::nfe {

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

const struct {
    const char *component;
    const char *procedure;
} integracoesProcs[] = {{"adoprcsaiAliq0", "SP_INTNF_CONSLIVSAI_ALIQ0"},
                        {"adoprcsaiAliq7", "SP_INTNF_CONSLIVSAI_ALIQ7"},
                        {"adoprcsaiAliq12", "SP_INTNF_CONSLIVSAI_ALIQ12"},
                        {"adoprcsaiAliq18", "SP_INTNF_CONSLIVSAI_ALIQ18"},
                        {"adoprcsaiAliq25", "SP_INTNF_CONSLIVSAI_ALIQ25"},
                        {"adoprcentAliq12", "SP_INTNF_CONSLIVENT_ALIQ12"},
                        {"adoprcEntAliq18", "SP_INTNF_CONSLIVENT_ALIQ18"},
                        {"adoprcentAliq0", "SP_INTNF_CONSLIVENT_ALIQ0"},
                        {"adoprcentAliq7", "SP_INTNF_CONSLIVENT_ALIQ7"},
                        {"adoprcEntAliq25", "SP_INTNF_CONSLIVENT_ALIQ25"},
                        {"adoprcMVAMestre", "SP_INTNF_CONSLIVENT_CONS_MVA_MESTRE"},
                        {"adoprcMVAItem", "SP_INTNF_CONSLIVENT_CONS_MVA_ITEM"},
                        {"adoprcMVAItemSAI", "SP_INTNF_CONSLIVSAI_CONS_MVA_ITEM"},
                        {"adoprcMVAMestreSAI", "SP_INTNF_CONSLIVSAI_CONS_MVA_MESTRE"},
                        {"adoprcPESQ_PROD_PROSIS", "SP_ERP_PESQ_PROD_PROSIS"},
                        {"adoproc_detlivent", "SP_INTNF_CONSLIVENT_CONS"},
                        {"adoprcCliTotal", "SP_ERP_CONS_CLI_PROSIS"},
                        {"adoproc_detliventitens", "SP_INTNF_CONSLIVENT_CONS_ITEM"},
                        {"adoprcFornecTotal", "SP_ERP_CONS_FORN_PROSIS"},
                        {"adoprcFornecSaidas", "SP_ERO_CONS_FORN_CLI_PROSIS"},
                        {"adoprcCons0150", "SP_ERP_CONSCLIFORN_EFD_REG150_1601"},
                        {"adoprcCons0190", "SP_ERP_CONS_0190"},
                        {"adoprcCons0200", "SP_ERP_CONS_0200"},
                        {"adoprcCons0500", "SP_ERP_CONS_EFD_REG0500"},
                        {"adoprcCons0400", "SP_ERP_CONS_EFD_REG0400"},
                        {"adoprcCons0220_OLD", "SP_ERP_CONS_0220"},
                        {"adoprcConsPer_C100", "SP_ERP_CONSPER_NFC100"},
                        {"adoprcConsC500", "SP_ERP_CONS_EFD_REGC500"},
                        {"adoprcConsC100", "SP_ERP_CONSNF_EFD_REGC100"},
                        {"adoprcConsC170", "SP_ERP_CONSNF_ITENS_EFD_REGC170"},
                        {"adoprcConsC190", "SP_ERP_CONS_C190"},
                        {"adoprcProcessaEmitidasSPED", "SP_ERP_CONS_SAIDAS_SPED"},
                        {"adoprcProcessaEntradasSPED", "SP_ERP_CONS_ENTRADAS_SPED"},
                        {"adoprcProcessaECFSPED", "SP_ERP_CONS_ECF_SPED"},
                        {"adoprcConsC400", "SP_ERP_CONS_C400"},
                        {"adoprcConsC405", "SP_ERP_CONS_C405"},
                        {"adoprcConsC420", "SP_ERP_CONS_C420"},
                        {"adoprcConsC460", "SP_ERP_CONS_C460"},
                        {"adoprcConsC470", "SP_ERP_CONS_C470"},
                        {"adoprcConsC490", "SP_ERP_CONS_C490"},
                        {"adoprcConsC590", "SP_ERP_CONS_C590"},
                        {"adoprcConsE110", "SP_ERP_CONS_E110"},
                        {"adoprcConsE200", "SP_ERP_CONS_E200"},
                        {"adoprcConsE210", "SP_ERP_CONS_E210"},
                        {"adoprcConsH010", "SP_ERP_CONS_H010"},
                        {"adoprcConsH005", "SP_ERP_CONS_H005"},
                        {"adoprcConsE250", "SP_ERP_CONS_E250"},
                        {"adoprcConsC176", "SP_ERP_CONS_C176"},
                        {"adoprcPesqRegD100", "PRC_ERP_PROCESSA_REGD100"},
                        {"adoprcInsereD100", "PRC_ERP_INSERT_NFD100"},
                        {"adoprcPesquisaPeriodoD100", "PRC_ERP_CONS_EFD_REGD100"},
                        {"adoprcDeleteD100", "PRC_ERP_LIMPEZA_NFD100"},
                        {"adoprcConsD190", "PRC_ERP_CONS_D190"},
                        {"adoprcCons0460_C195", "PRC_ERP_CONS_0460_C195"},
                        {"adoprcProcessaEntradasCliSPED", "PRC_ERP_CONS_ENTRADAS_CLI_SPED"},
                        {"adoprcConsC425", "PRC_ERP_CONS_C425"},
                        {"adoprcConsC120", "PRC_ERP_CONSNF_EFD_REGC120"},
                        {"adoprcProcessaEmitidasInuSPED", "PRC_ERP_CONS_SAIDAS_INU_SPED"},
                        {"adoprcConsC197", "PRC_ERP_CONS_C197"},
                        {"adoprcConsC800", "PRC_ERP_CONS_C800"},
                        {"adoprcConsC850", "PRC_ERP_CONS_C850"},
                        {"adoprcConsC860", "PRC_ERP_CONS_C860"},
                        {"adoprcConsC890", "PRC_ERP_CONS_C890"},
                        {"adoprcRegC180", "PRC_ERP_CONS_C180"},
                        {"adoprcRegC181", "PRC_ERP_CONS_C181"},
                        {"adoprcRegC185", "PRC_ERP_CONS_C185"},
                        {"adoprcRegC190", "PRC_ERP_CONS_C190"},
                        {"adoprcRegC191", "PRC_ERP_CONS_C191"},
                        {"adoprcRegC195", "PRC_ERP_CONS_C195"},
                        {"adoprcRegC490", "PRC_ERP_CONS_C490"},
                        {"adoprcRegC491", "PRC_ERP_CONS_C491"},
                        {"adoprcRegC495", "PRC_ERP_CONS_C495"},
                        {"adoprcCons0210", "PRC_ERP_CONS_0210"},
                        {"adoprcConsK200", "PRC_ERP_CONS_K200"},
                        {"adoprcConsK220", "PRC_ERP_CONS_K220"},
                        {"adoprcConsK230", "PRC_ERP_CONS_K230"},
                        {"adoprcConsK235", "PRC_ERP_CONS_K235"},
                        {"adoprcCons0220", "PRC_ERP_CONS_0220"},
                        {"adoprcConsC870", "PRC_ERP_CONS_C870"},
                        {"adoprcConsE310", "PRC_ERP_CONS_E310"},
                        {"adoprcConsE300", "PRC_ERP_CONS_E300"},
                        {"adoprcConsC114", "PRC_ERP_CONS_C114"},
                        {"adoprcCons0450", "PRC_ERP_CONS_0450"},
                        {"adoprcCons1100", "PRC_ERP_CONS_1100"},
                        {"adoprcCons1105", "PRC_ERP_CONS_1105"},
                        {"adoprcCons1110", "PRC_ERP_CONS_1110"},
                        {"adoprcConsD195_D197", "PRC_ERP_CONS_D195_D197"},
                        {"adoprcConsE510", "PRC_ERP_CONS_E510"},
                        {"adoprcConsE520", "PRC_ERP_CONS_E520"},
                        {"adoprcConsC191", "PRC_ERP_CONS_C191_SPED_FISCAL"},
                        {"adoprcConsK250", "PRC_ERP_CONS_K250"},
                        {"adoprcConsK255", "PRC_ERP_CONS_K255"},
                        {"adoprcConsK270", "PRC_ERP_CONS_K270"},
                        {"adoprcConsK275", "PRC_ERP_CONS_K275"},
                        {"adoprcConsK280", "PRC_ERP_CONS_K280"}};

void vendasGerMetas(TDataModuleDados &m)
{
    m.add(s("adodtsMetaEmpresa"), s("SELECT * FROM VD_METAEMPRESA"));
    m.add(s("adodtsMetaVendedor"), s("SELECT * FROM VD_METAVENDEDOR"));
    m.add(s("adodtsMetaPeriodos"), s("SELECT * FROM VD_METAPERIODOS"));
    m.addProcedure(s("adoprcConsAcompMetas"), s("SP_ERP_VDCONSACOMPMETAS"));
    m.addProcedure(s("adoprcConsFaturamentos"), s("SP_ERP_VDCONSFATURAMENTOS"));
}

void apoio(TDataModuleDados &m)
{
    m.add(s("adodtsCarregaComandos"));
    m.add(s("adoqryCarregaComandos"));
}

void pcp(TDataModuleDados &m)
{
    // An empty search the caller runs again with its own condition.
    m.add(s("adodtsPostoTrab"), s("SELECT * FROM PCP_POSTO_TRAB WHERE 1 = 2"));
    db::Dataset &param = m.add(s("adodtsParamPCP"),
                               s("SELECT * FROM PCP_PARAM WHERE DT_PLANO_FIM > :DATA_SERVIDOR"));
    param.BeforeOpen = [&m](db::Dataset &d) {
        d.ParamByName(s("DATA_SERVIDOR")).SetAsDate(m.Connection().serverDateTime().date());
    };
    m.add(s("adoqrySelect"));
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
    m.add(s("adoprcLivSai"));
    m.add(s("adoprcLivSaiItens"));
    m.add(s("adoqryAux"));
    m.add(s("adoqryFilial"));
    m.add(s("adoqrySelect"));
    for (const auto &p : integracoesProcs)
        m.addProcedure(s(p.component), s(p.procedure));
}

void erpPda(TDataModuleDados &m)
{
    m.add(s("adodtsPdas_Pda"), s("select * from PDAS_PDA"));
    m.add(s("adoqrySelect"));
    m.addProcedure(s("adoprcValidaPermissaoAcessoModPDA"), s("SP_ERP_VALIDAPERMISSAOACESSOMODPDA"));
    m.addProcedure(s("adoprcMovtoPdaParcela"), s("SP_ERP_MOVTOPDA_PARCELA"));
    m.addProcedure(s("adoprcIncPdaCliente"), s("SP_ERP_INCPDA_CLIENTE"));
}

void rh(TDataModuleDados &m)
{
    m.add(s("adodtsSetores"), s("SELECT * FROM RH_SETORES"));
    m.add(s("adodtsFerias"), s("SELECT * FROM RH_FERIAS"));
    m.add(s("adodtsContribSind"), s("SELECT * FROM RH_CONTRIB_SIND"));
    m.add(s("adodtsAfastamento"), s("SELECT * FROM RH_AFASTAMENTO"));
    m.add(s("adodtsAjusteSalarial"), s("SELECT * FROM RH_AJUSTE_SALARIAL"));
    m.add(s("adodtsAltCargoSetor"), s("SELECT * FROM RH_ALT_CARGO_SETOR"));
    m.add(s("adodtsExperiencias"), s("SELECT * FROM RH_EXPERIENCIAS"));
    m.add(s("adodtsCargos"), s("SELECT * FROM RH_CARGOS"));
}

// The collector inventory's lists: readings of one inventory (:INVID) with their product of the
// current company (:COD_EMP) and its stock in the inventory's branch (:PCODFIL).
const char *const kLeiturasComEstoque =
    " FROM US_ItensInventario I LEFT JOIN CE_PRODUTOS P ON P.PROCODBAR = I.InvCodBar"
    " AND P.COD_EMP = :COD_EMP INNER JOIN CE_ESTOQUEFILIAL E ON E.COD_EMP = P.COD_EMP"
    " AND E.COD_PROD = P.COD_PROD AND E.COD_FIL = :PCODFIL WHERE I.InvID = :INVID";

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

const ModuleDef modules[] = {
    {"Tdm_VendasGerMetas", vendasGerMetas}, {"Tdm_apoio", apoio},  {"Tdm_PCP", pcp},
    {"Tdm_Integracoes", integracoes},       {"TdmERPPDA", erpPda}, {"Tdm_RH", rh},
    {"TdmUSInventario", usInventario},
};

} // namespace

TDataModuleDados::TDataModuleDados(QString className, db::Database &connection)
    : className_(std::move(className)), db_(&connection)
{
}

TDataModuleDados::~TDataModuleDados()
{
    for (auto &entry : datasets_)
        entry.second->Close();
}

db::Dataset &TDataModuleDados::add(const QString &name, const QString &sql)
{
    auto dataset = std::make_unique<db::Dataset>(db_);
    dataset->setName(name);
    if (!sql.isEmpty())
        dataset->setSql(sql);
    db::Dataset &out = *dataset;
    datasets_[name] = std::move(dataset);
    order_ << name;
    return out;
}

void TDataModuleDados::addProcedure(const QString &component, const QString &procedure)
{
    procs_.emplace_back(component, procedure);
}

db::Dataset &TDataModuleDados::Dataset(const QString &name)
{
    const auto found = datasets_.find(name);
    if (found == datasets_.end())
        throw Error(QStringLiteral("Dataset desconhecido em ") + className_ + QStringLiteral(": ") +
                    name);
    return *found->second;
}

QStringList TDataModuleDados::Datasets() const
{
    return order_;
}

QString TDataModuleDados::NomeProcedimento(const QString &component) const
{
    for (const auto &p : procs_)
        if (p.first == component)
            return p.second;
    return {};
}

QStringList ClassesModulosDados()
{
    QStringList out;
    for (const ModuleDef &def : modules)
        out << s(def.className);
    return out;
}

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

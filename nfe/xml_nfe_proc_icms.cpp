#include "nfe/xml_nfe_proc_icms.h"

namespace tarvo::nfe::proc {

namespace {

constexpr xml::Accessor kICMS00[] = {
    {"orig", xml::Kind::LeafText},     {"CST", xml::Kind::LeafText},
    {"modBC", xml::Kind::LeafInteger}, {"vBC", xml::Kind::LeafText},
    {"pICMS", xml::Kind::LeafText},    {"vICMS", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMS40[] = {
    {"orig", xml::Kind::LeafText},
    {"CST", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMS20[] = {
    {"orig", xml::Kind::LeafText},     {"CST", xml::Kind::LeafText},
    {"modBC", xml::Kind::LeafInteger}, {"pRedBC", xml::Kind::LeafText},
    {"vBC", xml::Kind::LeafText},      {"pICMS", xml::Kind::LeafText},
    {"vICMS", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMS10[] = {
    {"orig", xml::Kind::LeafText},       {"CST", xml::Kind::LeafText},
    {"modBC", xml::Kind::LeafInteger},   {"vBC", xml::Kind::LeafText},
    {"pICMS", xml::Kind::LeafText},      {"vICMS", xml::Kind::LeafText},
    {"modBCST", xml::Kind::LeafInteger}, {"pMVAST", xml::Kind::LeafText},
    {"pRedBCST", xml::Kind::LeafText},   {"vBCST", xml::Kind::LeafText},
    {"pICMSST", xml::Kind::LeafText},    {"vICMSST", xml::Kind::LeafText},
    {"vBCFCPST", xml::Kind::LeafText},   {"pFCPST", xml::Kind::LeafText},
    {"vFCPST", xml::Kind::LeafText},     {"vBCFCP", xml::Kind::LeafText},
    {"pFCP", xml::Kind::LeafText},       {"vFCP", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMS30[] = {
    {"orig", xml::Kind::LeafText},       {"CST", xml::Kind::LeafText},
    {"modBCST", xml::Kind::LeafInteger}, {"pMVAST", xml::Kind::LeafText},
    {"pRedBCST", xml::Kind::LeafText},   {"vBCST", xml::Kind::LeafText},
    {"pICMSST", xml::Kind::LeafText},    {"vICMSST", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMS51[] = {
    {"orig", xml::Kind::LeafText},     {"CST", xml::Kind::LeafText},
    {"modBC", xml::Kind::LeafInteger}, {"pRedBC", xml::Kind::LeafText},
    {"vBC", xml::Kind::LeafText},      {"pICMS", xml::Kind::LeafText},
    {"vICMS", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMS60[] = {
    {"orig", xml::Kind::LeafText},
    {"CST", xml::Kind::LeafText},
    {"vBCST", xml::Kind::LeafText},
    {"vICMSST", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMS70[] = {
    {"orig", xml::Kind::LeafText},     {"CST", xml::Kind::LeafText},
    {"modBC", xml::Kind::LeafInteger}, {"pRedBC", xml::Kind::LeafText},
    {"vBC", xml::Kind::LeafText},      {"pICMS", xml::Kind::LeafText},
    {"vICMS", xml::Kind::LeafText},    {"modBCST", xml::Kind::LeafInteger},
    {"pMVAST", xml::Kind::LeafText},   {"pRedBCST", xml::Kind::LeafText},
    {"vBCST", xml::Kind::LeafText},    {"pICMSST", xml::Kind::LeafText},
    {"vICMSST", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMS90[] = {
    {"orig", xml::Kind::LeafText},     {"CST", xml::Kind::LeafText},
    {"modBC", xml::Kind::LeafInteger}, {"pRedBC", xml::Kind::LeafText},
    {"vBC", xml::Kind::LeafText},      {"pICMS", xml::Kind::LeafText},
    {"vICMS", xml::Kind::LeafText},    {"modBCST", xml::Kind::LeafInteger},
    {"pMVAST", xml::Kind::LeafText},   {"pRedBCST", xml::Kind::LeafText},
    {"vBCST", xml::Kind::LeafText},    {"pICMSST", xml::Kind::LeafText},
    {"vICMSST", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMSSN101[] = {
    {"orig", xml::Kind::LeafText},
    {"CSOSN", xml::Kind::LeafText},
    {"pCredSN", xml::Kind::LeafText},
    {"vCredICMSSN", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMSSN102[] = {
    {"orig", xml::Kind::LeafText},
    {"CSOSN", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMSSN201[] = {
    {"orig", xml::Kind::LeafText},       {"CSOSN", xml::Kind::LeafText},
    {"modBCST", xml::Kind::LeafInteger}, {"pMVAST", xml::Kind::LeafText},
    {"pRedBCST", xml::Kind::LeafText},   {"vBCST", xml::Kind::LeafText},
    {"pICMSST", xml::Kind::LeafText},    {"vICMSST", xml::Kind::LeafText},
    {"pCredSN", xml::Kind::LeafText},    {"vCredICMSSN", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMSSN202[] = {
    {"orig", xml::Kind::LeafText},       {"CSOSN", xml::Kind::LeafText},
    {"modBCST", xml::Kind::LeafInteger}, {"pMVAST", xml::Kind::LeafText},
    {"pRedBCST", xml::Kind::LeafText},   {"vBCST", xml::Kind::LeafText},
    {"pICMSST", xml::Kind::LeafText},    {"vICMSST", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMSSN500[] = {
    {"orig", xml::Kind::LeafText},
    {"CSOSN", xml::Kind::LeafText},
    {"vBCST", xml::Kind::LeafText},
    {"pICMSST", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMSSN900[] = {
    {"orig", xml::Kind::LeafText},        {"CSOSN", xml::Kind::LeafText},
    {"modBC", xml::Kind::LeafText},       {"pRedBC", xml::Kind::LeafText},
    {"vBC", xml::Kind::LeafText},         {"pICMS", xml::Kind::LeafText},
    {"vICMS", xml::Kind::LeafText},       {"modBCST", xml::Kind::LeafInteger},
    {"pMVAST", xml::Kind::LeafText},      {"pRedBCST", xml::Kind::LeafText},
    {"vBCST", xml::Kind::LeafText},       {"pICMSST", xml::Kind::LeafText},
    {"vICMSST", xml::Kind::LeafText},     {"pCredSN", xml::Kind::LeafText},
    {"vCredICMSSN", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMS[] = {
    {"ICMS00", xml::Kind::Child, &TXMLICMS00Type::nodeType},
    {"ICMS40", xml::Kind::Child, &TXMLICMS40Type::nodeType},
    {"ICMS20", xml::Kind::Child, &TXMLICMS20Type::nodeType},
    {"ICMS10", xml::Kind::Child, &TXMLICMS10Type::nodeType},
    {"ICMS30", xml::Kind::Child, &TXMLICMS30Type::nodeType},
    {"ICMS51", xml::Kind::Child, &TXMLICMS51Type::nodeType},
    {"ICMS60", xml::Kind::Child, &TXMLICMS60Type::nodeType},
    {"ICMS70", xml::Kind::Child, &TXMLICMS70Type::nodeType},
    {"ICMS90", xml::Kind::Child, &TXMLICMS90Type::nodeType},
    {"ICMSSN101", xml::Kind::Child, &TXMLICMSSN101Type::nodeType},
    {"ICMSSN102", xml::Kind::Child, &TXMLICMSSN102Type::nodeType},
    {"ICMSSN201", xml::Kind::Child, &TXMLICMSSN201Type::nodeType},
    {"ICMSSN202", xml::Kind::Child, &TXMLICMSSN202Type::nodeType},
    {"ICMSSN500", xml::Kind::Child, &TXMLICMSSN500Type::nodeType},
    {"ICMSSN900", xml::Kind::Child, &TXMLICMSSN900Type::nodeType},
};

} // namespace

const xml::NodeType TXMLICMS00Type::nodeType{"TXMLICMS00Type", "ICMS00", kICMS00};
const xml::NodeType TXMLICMS40Type::nodeType{"TXMLICMS40Type", "ICMS40", kICMS40};
const xml::NodeType TXMLICMS20Type::nodeType{"TXMLICMS20Type", "ICMS20", kICMS20};
const xml::NodeType TXMLICMS10Type::nodeType{"TXMLICMS10Type", "ICMS10", kICMS10};
const xml::NodeType TXMLICMS30Type::nodeType{"TXMLICMS30Type", "ICMS30", kICMS30};
const xml::NodeType TXMLICMS51Type::nodeType{"TXMLICMS51Type", "ICMS51", kICMS51};
const xml::NodeType TXMLICMS60Type::nodeType{"TXMLICMS60Type", "ICMS60", kICMS60};
const xml::NodeType TXMLICMS70Type::nodeType{"TXMLICMS70Type", "ICMS70", kICMS70};
const xml::NodeType TXMLICMS90Type::nodeType{"TXMLICMS90Type", "ICMS90", kICMS90};
const xml::NodeType TXMLICMSSN101Type::nodeType{"TXMLICMSSN101Type", "ICMSSN101", kICMSSN101};
const xml::NodeType TXMLICMSSN102Type::nodeType{"TXMLICMSSN102Type", "ICMSSN102", kICMSSN102};
const xml::NodeType TXMLICMSSN201Type::nodeType{"TXMLICMSSN201Type", "ICMSSN201", kICMSSN201};
const xml::NodeType TXMLICMSSN202Type::nodeType{"TXMLICMSSN202Type", "ICMSSN202", kICMSSN202};
const xml::NodeType TXMLICMSSN500Type::nodeType{"TXMLICMSSN500Type", "ICMSSN500", kICMSSN500};
const xml::NodeType TXMLICMSSN900Type::nodeType{"TXMLICMSSN900Type", "ICMSSN900", kICMSSN900};
const xml::NodeType TXMLICMSType::nodeType{"TXMLICMSType", "ICMS", kICMS};

} // namespace tarvo::nfe::proc
